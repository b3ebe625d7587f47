#!/usr/bin/python3
"""Audits DXF files with ezdxf.

Prints one line per file: "OK <path> <TYPE>=<count> ..." with the entities of the model
space, or "FAIL <path>: <problems>". A file fails when ezdxf cannot read it, when its audit
finds an error or has to fix anything, or when an entity names a layer or text style that
its tables do not declare. Exit status: 0 all files passed, 1 some failed, 3 ezdxf missing.
"""
import io
import sys

try:
    import ezdxf
    import ezdxf.filemanagement
except ImportError as error:
    print(f"MISSING ezdxf: {error}")
    sys.exit(3)


def read(path):
    """Reads the file with its strings as DXF defines them: a \\U+XXXX escape is the letter
    it stands for. ezdxf's plain loader keeps the escapes as they stand, and would judge a
    layer name by the backslash of its escape."""
    info = ezdxf.filemanagement.dxf_file_info(path)
    with open(path, encoding=info.encoding, errors="surrogateescape") as stream:
        text = stream.read()
    if ezdxf.has_dxf_unicode(text):
        text = ezdxf.decode_dxf_unicode(text)
    return ezdxf.read(io.StringIO(text))


def check(path):
    try:
        doc = read(path)
    except Exception as error:  # any reading failure is a finding
        return [f"unreadable: {error}"], {}
    auditor = doc.audit()
    problems = [f"error {e.code}: {e.message}" for e in auditor.errors]
    problems += [f"fix {e.code}: {e.message}" for e in auditor.fixes]
    counts = {}
    for entity in doc.modelspace():
        kind = entity.dxftype()
        counts[kind] = counts.get(kind, 0) + 1
        if entity.dxf.layer not in doc.layers:
            problems.append(f"{kind} on undeclared layer {entity.dxf.layer!r}")
        if kind == "TEXT" and entity.dxf.style not in doc.styles:
            problems.append(f"TEXT with undeclared style {entity.dxf.style!r}")
    return problems, counts


def main(paths):
    failed = False
    for path in paths:
        problems, counts = check(path)
        if problems:
            failed = True
            print(f"FAIL {path}: " + "; ".join(problems))
        else:
            print(f"OK {path} " + " ".join(f"{k}={v}" for k, v in sorted(counts.items())))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
