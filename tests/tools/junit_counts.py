#!/usr/bin/env python3
"""Counts a ctest run from its JUnit report (ctest --output-junit).

    junit_counts.py REPORT LABEL SKIP_LIST

Prints "PASSED FAILED SKIPPED" and appends one line per skipped test to
SKIP_LIST: "  LABEL: TEST: reason", the reason being what GoogleTest printed
after "Skipped" or else the test's last line of output.
"""
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    lines = [line.strip() for line in output.splitlines()]
    # GoogleTest: "file:line: Skipped", then the message up to "[  SKIPPED ]"
    # or to the trace of the SCOPED_TRACE it was in.
    for index, line in enumerate(lines):
        if line.endswith(": Skipped"):
            message = []
            for following in lines[index + 1:]:
                if following.startswith(("[  SKIPPED ]", "Google Test trace:")):
                    break
                if following:
                    message.append(following)
            return " ".join(message) or "GTEST_SKIP without a message"
    said = [line for line in lines if line and not line.startswith("[  SKIPPED ]")]
    return said[-1] if said else "no reason given"


def main():
    report, label, skip_list = sys.argv[1:4]
    passed = failed = skipped = 0
    with open(skip_list, "a", encoding="utf-8") as skips:
        for case in ElementTree.parse(report).getroot().iter("testcase"):
            status = case.get("status")
            if status == "run":
                passed += 1
            elif status in ("notrun", "disabled") and (
                    status == "disabled" or case.find("skipped") is not None):
                skipped += 1
                output = case.findtext("system-out") or ""
                reason = "disabled" if status == "disabled" else skip_reason(output)
                skips.write(f"  {label}: {case.get('name')}: {reason}\n")
            else:
                failed += 1
    print(passed, failed, skipped)


if __name__ == "__main__":
    main()
