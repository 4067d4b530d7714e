# Sourced by the chart benchmarks: make_table ROWS COLS writes NAME.me for the
# chart program and NAME.csv for gnuplot, the same numbers (whole numbers from
# 1 to 99, so a data line stays short), NAME being tROWSxCOLS.
make_table() {
  local rows="$1" cols="$2" name="t${1}x${2}"
  awk -v rows="$rows" -v cols="$cols" -v me="$name.me" -v csv="$name.csv" 'BEGIN {
    srand(7)
    print "TITLE:Bench" > me; print "TITLEG:Row" > me
    header = "row"
    for (c = 1; c <= cols; c++) { print "TITLEG:C" c > me; header = header ",C" c }
    print header > csv
    for (r = 1; r <= rows; r++) {
      line = ""; cline = "R" r
      for (c = 1; c <= cols; c++) {
        v = int(rand() * 99) + 1
        line = line (c > 1 ? "," : "") v; cline = cline "," v
      }
      print line ":R" r > me; print cline > csv
    }
  }'
}
