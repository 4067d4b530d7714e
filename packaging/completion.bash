# Bash completion for peltrane, corbisal and tasselin: their options, the
# display modes of --display, and file names by extension.
# Installed under each program's name in /usr/share/bash-completion/completions.

# The modes FG_DISPLAY and --display accept (the table of the graphics layer).
_peltrane_suite_modes="HERC HERCHALF HERCFULL CGAHIRES CGAMEDRES EGACOLOR EGAECD EGAMONO
VGA11 VGA12 VGA13 EVGAHIRES PARADISEHIRES VEGAVGAHIRES TOSHIBA 8514A"

# _peltrane_suite_add PREFIX CUR WORDS: adds the words that begin with CUR,
# each after PREFIX.
_peltrane_suite_add()
{
    local f
    while IFS= read -r f; do COMPREPLY+=("$1$f"); done < <(compgen -W "$3" -- "$2")
}

# _peltrane_suite_files PREFIX CUR EXT...: directories, and the files ending
# in one of EXT, that begin with CUR.
_peltrane_suite_files()
{
    local prefix="$1" cur="$2" ext f
    shift 2
    compopt -o filenames 2>/dev/null
    while IFS= read -r f; do COMPREPLY+=("$prefix$f"); done < <(compgen -d -- "$cur")
    for ext in "$@"; do
        while IFS= read -r f; do COMPREPLY+=("$prefix$f"); done < <(compgen -f -X "!*.$ext" -- "$cur")
    done
}

# Sets option and value when the word at the cursor is the value of
# --option=value: bash splits such a word at the "=" (COMP_WORDBREAKS) or,
# where "=" does not break words, keeps it whole (then prefix is "--option=",
# which every answer must carry). Returns 1 for any other word.
_peltrane_suite_option_value()
{
    local cur="$1"
    prefix="" option="" value=""
    if [[ "${COMP_WORDS[COMP_CWORD]}" == "=" ]]; then
        option="${COMP_WORDS[COMP_CWORD-1]}"
    elif ((COMP_CWORD >= 2)) && [[ "${COMP_WORDS[COMP_CWORD-1]}" == "=" ]]; then
        option="${COMP_WORDS[COMP_CWORD-2]}" value="$cur"
    elif [[ "$cur" == --*=* ]]; then
        option="${cur%%=*}" value="${cur#*=}" prefix="$option="
    else
        return 1
    fi
    [[ "$option" == --* ]]
}

# The words before the cursor, with --option=value joined again.
_peltrane_suite_words_before()
{
    local i
    words=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ "${COMP_WORDS[i]}" == "=" ]] && ((${#words[@]})); then
            words[-1]+="="
            ((i + 1 < COMP_CWORD)) && words[-1]+="${COMP_WORDS[++i]}"
        else
            words+=("${COMP_WORDS[i]}")
        fi
    done
}

_peltrane()
{
    local cur="$2" prev="$3" prefix option value words word files=0 options=1
    COMPREPLY=()
    if _peltrane_suite_option_value "$cur"; then
        case "$option" in
            --kind) _peltrane_suite_add "$prefix" "$value" "bar scatter line" ;;
            --layout) _peltrane_suite_add "$prefix" "$value" "GRC GCR GR GC XY" ;;
            --display) _peltrane_suite_add "$prefix" "$value" "$_peltrane_suite_modes" ;;
            --input) _peltrane_suite_add "$prefix" "$value" "csv tsv data" ;;
        esac
        return 0
    fi
    if [[ "$prev" == -o ]]; then
        _peltrane_suite_files "" "$cur" msp MSP png PNG pbm PBM
        return 0
    fi
    _peltrane_suite_words_before
    for word in "${words[@]}"; do
        [[ "$word" == -- ]] && options=0
    done
    if ((options)) && [[ "$cur" == -* ]]; then
        _peltrane_suite_add "" "$cur" "-o --kind= --layout= --3d --no-3d --display= --input= --help --version --"
        [[ "${COMPREPLY[*]}" == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    # The first file is the data file, the second the keystroke script.
    options=1
    for ((word = 0; word < ${#words[@]}; word++)); do
        case "${words[word]}" in
            --) if ((options)); then options=0; else files=$((files + 1)); fi ;;
            -o) if ((options)); then word=$((word + 1)); else files=$((files + 1)); fi ;;
            -*) ((options)) || files=$((files + 1)) ;;
            *) files=$((files + 1)) ;;
        esac
    done
    if ((files == 0)); then
        _peltrane_suite_files "" "$cur" ME me dat csv CSV tsv TSV
    else
        _peltrane_suite_files "" "$cur" keys
    fi
}

_corbisal()
{
    local cur="$2"
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    case "$cur" in
        /*|-*) _peltrane_suite_add "" "$cur" "/e /r --help --version" ;;
    esac
}

# tasselin's options are letters after / or -, in any case; --preview=FILE.png
# and --from-printer-file are long options.
_tasselin()
{
    local cur="$2" prefix option value words word files=0 from_printer=0
    COMPREPLY=()
    if _peltrane_suite_option_value "$cur"; then
        [[ "$option" == --preview ]] && _peltrane_suite_files "$prefix" "$value" png PNG
        return 0
    fi
    case "$cur" in
        --*)
            _peltrane_suite_add "" "$cur" "--preview= --from-printer-file --help --version"
            [[ "${COMPREPLY[*]}" == *= ]] && compopt -o nospace 2>/dev/null
            return 0 ;;
        -?*) _peltrane_suite_add "" "${cur^^}" "-I -P -S -L -F -H -D"; return 0 ;;
        -)
            _peltrane_suite_add "" "" "-I -P -S -L -F -H -D --preview= --from-printer-file --help --version"
            compopt -o nospace 2>/dev/null
            return 0 ;;
        /|/?)
            # An option letter, or the start of an absolute file name.
            _peltrane_suite_add "" "${cur^^}" "/I /P /S /L /F /H /D" ;;
    esac
    # The first file is the picture (a printer file with --from-printer-file),
    # the second the output; - is standard input or output.
    _peltrane_suite_words_before
    for word in "${words[@]}"; do
        case "$word" in
            --from-printer-file) from_printer=1 ;;
            -) files=$((files + 1)) ;;
            -*) ;;
            /*/*) files=$((files + 1)) ;;
            /*) ;;
            *) files=$((files + 1)) ;;
        esac
    done
    if ((files == 0 && !from_printer)); then
        _peltrane_suite_files "" "$cur" msp MSP
    else
        _peltrane_suite_files "" "$cur" prn PRN
    fi
}

complete -F _peltrane peltrane
complete -F _corbisal corbisal
complete -F _tasselin tasselin
