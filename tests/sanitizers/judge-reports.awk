# Judges the sanitizer reports of one run against the suppressions (see suppressions.txt): prints each
# report that is not forgiven, and exits with 1 when there is one.
# usage: awk -f judge-reports.awk suppressions.txt REPORT_FILE...

function forgivable(kind) { return kind in kinds }

function moduleForgiven(module,    i) {
    for (i = 1; i <= moduleCount; ++i)
        if (module ~ modules[i])
            return 1
    return 0
}

function insideForgivenCall(line,    i) {
    for (i = 1; i <= withinCount; ++i)
        if (line ~ withins[i])
            return 1
    return 0
}

function close_report() {
    if (kind == "")
        return
    if (forgivable(kind) && frames > 0 && oursOrUnknown == 0) {
        ++forgiven
    } else {
        ++unforgiven
        printf "%s", text > "/dev/stderr"
    }
    kind = ""
}

function open_report(newKind) {
    close_report()
    kind = newKind
    text = $0 "\n"
    frames = 0
    oursOrUnknown = 0
    callersUnjudged = 0
}

FNR == NR {
    if ($0 ~ /^kind:/)
        kinds[substr($0, 6)] = 1
    else if ($0 ~ /^module:/)
        modules[++moduleCount] = substr($0, 8)
    else if ($0 ~ /^within:/)
        withins[++withinCount] = substr($0, 8)
    next
}

/==ERROR: LeakSanitizer:/ { close_report(); inLeaks = 1; next }
/^(Direct|Indirect) leak of/ && inLeaks { open_report("leak"); next }
/==ERROR: AddressSanitizer: / {
    inLeaks = 0
    split($0, words, "AddressSanitizer: ")
    split(words[2], rest, " ")
    open_report(rest[1])
    next
}
/^SUMMARY: / { close_report(); inLeaks = 0; next }
/^ *#[0-9]+ 0x/ && kind != "" {
    text = text $0 "\n"
    ++frames
    module = $0
    sub(/.*\{/, "", module)
    sub(/\}$/, "", module)
    if (!callersUnjudged && !moduleForgiven(module))
        oursOrUnknown = 1
    if (insideForgivenCall($0))
        callersUnjudged = 1
    next
}
kind != "" { text = text $0 "\n"; next }
/^=+$/ || /^ *$/ || /==HINT:/ { next }
# Anything else outside a report (a crash, a failed check of the runtime) is never forgiven.
{ ++unforgiven; print > "/dev/stderr" }

END {
    close_report()
    if (forgiven > 0)
        printf "sanitizers: %d report(s) forgiven, every frame judged inside Qt, Chromium or system libraries\n", forgiven > "/dev/stderr"
    exit (unforgiven > 0) ? 1 : 0
}
