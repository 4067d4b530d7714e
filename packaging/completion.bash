# Bash completion for peltrane, corbisal and tasselin: their options, the
# display modes of --display and FG_DISPLAY, and file names by extension.
# Installed under each program's name in /usr/share/bash-completion/completions.

# The modes FG_DISPLAY and --display accept (the table of the graphics layer).
_peltrane_suite_modes="HERC HERCHALF HERCFULL CGAHIRES CGAMEDRES EGACOLOR EGAECD EGAMONO
VGA11 VGA12 VGA13 EVGAHIRES PARADISEHIRES VEGAVGAHIRES TOSHIBA 8514A"

# _peltrane_suite_files CUR EXT...: directories, and files ending in one of EXT.
_peltrane_suite_files()
{
    local cur="$1" ext f
    shift
    compopt -o filenames 2>/dev/null
    while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -d -- "$cur")
    for ext in "$@"; do
        while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -f -X "!*.$ext" -- "$cur")
    done
}

# _peltrane_suite_words CUR WORDS: the words that begin with CUR.
_peltrane_suite_words()
{
    local f
    while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -W "$2" -- "$1")
}

# FG_DISPLAY=MODE typed before the program, as bash shows it in COMP_LINE.
_peltrane_suite_display_env()
{
    local cur="$1"
    [[ "$cur" == FG_DISPLAY=* ]] || return 1
    local f
    while IFS= read -r f; do COMPREPLY+=("FG_DISPLAY=$f"); done \
        < <(compgen -W "$_peltrane_suite_modes" -- "${cur#FG_DISPLAY=}")
    return 0
}

_peltrane()
{
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
    COMPREPLY=()
    _peltrane_suite_display_env "$cur" && return 0
    case "$prev" in
        -o) _peltrane_suite_files "$cur" msp MSP png PNG pbm PBM; return 0 ;;
    esac
    case "$cur" in
        --kind=*) _peltrane_suite_words "${cur#--kind=}" "bar scatter line"; return 0 ;;
        --layout=*) _peltrane_suite_words "${cur#--layout=}" "GRC GCR GR GC XY"; return 0 ;;
        --display=*) _peltrane_suite_words "${cur#--display=}" "$_peltrane_suite_modes"; return 0 ;;
        -*)
            _peltrane_suite_words "$cur" "-o --kind= --layout= --3d --no-3d --display= --help --version --"
            compopt -o nospace 2>/dev/null
            [[ ${#COMPREPLY[@]} -eq 1 && "${COMPREPLY[0]}" != *= ]] && compopt +o nospace 2>/dev/null
            return 0 ;;
    esac
    # The first file is the data file, the second the keystroke script.
    local i files=0 options=1
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            --) options=0 ;;
            -o) ((options)) && ((i++)) ;;
            -*) ((options)) || ((files++)) ;;
            *) ((files++)) ;;
        esac
    done
    if ((files == 0)); then
        _peltrane_suite_files "$cur" ME me dat
    else
        _peltrane_suite_files "$cur" keys
    fi
}

_corbisal()
{
    local cur="${COMP_WORDS[COMP_CWORD]}"
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    case "$cur" in
        /*|-*) _peltrane_suite_words "$cur" "/e /r --help --version" ;;
    esac
}

_tasselin()
{
    local cur="${COMP_WORDS[COMP_CWORD]}"
    COMPREPLY=()
    case "$cur" in
        --preview=*)
            local f
            while IFS= read -r f; do COMPREPLY+=("--preview=$f"); done \
                < <(compgen -f -X '!*.png' -- "${cur#--preview=}"; compgen -d -- "${cur#--preview=}")
            compopt -o filenames 2>/dev/null
            return 0 ;;
        --*)
            _peltrane_suite_words "$cur" "--preview= --from-printer-file --help --version"
            [[ "${COMPREPLY[0]:-}" == *= ]] && compopt -o nospace 2>/dev/null
            return 0 ;;
        -?*) _peltrane_suite_words "${cur^^}" "-I -P -S -L -F -H -D"; return 0 ;;
        -) _peltrane_suite_words "" "-I -P -S -L -F -H -D --preview= --from-printer-file --help --version"
           compopt -o nospace 2>/dev/null
           return 0 ;;
        /|/?)
            # An option letter, or the start of an absolute file name.
            _peltrane_suite_words "${cur^^}" "/I /P /S /L /F /H /D" ;;
    esac
    # The first file is the picture (a printer file with --from-printer-file),
    # the second the output.
    local i files=0 from_printer=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            --from-printer-file) from_printer=1 ;;
            -) ((files++)) ;;
            --*|-?*) ;;
            /?*) [[ "${COMP_WORDS[i]:1}" == */* ]] && ((files++)) ;;
            *) ((files++)) ;;
        esac
    done
    if ((files == 0 && from_printer)); then
        _peltrane_suite_files "$cur" prn PRN
    elif ((files == 0)); then
        _peltrane_suite_files "$cur" msp MSP
    else
        _peltrane_suite_files "$cur" prn PRN
    fi
}

complete -F _peltrane peltrane
complete -F _corbisal corbisal
complete -F _tasselin tasselin
