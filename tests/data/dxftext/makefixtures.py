#!/usr/bin/python3
"""Writes the DXF text fixtures with ezdxf, the reference the tests compare against.

    /usr/bin/python3 makefixtures.py    (in this folder)

Encodings: one file per way a DXF holds its strings, each text on a layer whose name needs
the same encoding.
"""
import ezdxf
from ezdxf.enums import TextEntityAlignment as Align
from ezdxf.math import Vec3
from ezdxf.tools.fonts import MonospaceFont
from ezdxf.tools.text import TextLine, unified_alignment

ENCODED = [
    # file, version, encoding, layer, texts
    ("utf8-r2018.dxf", "R2018", None, "Слой",
     ["Ø20 ±0.1 45°", "%%c20 %%p0.1 45%%d", "100%%% done", "Łódź"]),
    ("cp1251-r12.dxf", "R12", "cp1251", "Деталь", ["Размер 5"]),
    ("cp1250-r12.dxf", "R12", "cp1250", "Część", ["Łódź żółć"]),
    # Letters the code page lacks are written as \U+ escapes.
    ("escapes-r12.dxf", "R12", "cp1252", "Ωmega", ["5€ Ω", "Слой"]),
    # The double-byte code pages of Windows, and Thai.
    ("cp932-r12.dxf", "R12", "cp932", "図面", ["日本語テキスト", "寸法\\表"]),
    ("cp936-r12.dxf", "R12", "gbk", "图层", ["简体中文文本"]),
    ("cp949-r12.dxf", "R12", "cp949", "도면층", ["한국어 텍스트"]),
    ("cp950-r12.dxf", "R12", "cp950", "圖層", ["繁體中文文字"]),
    ("cp874-r12.dxf", "R12", "cp874", "ชั้น", ["ข้อความภาษาไทย"]),
]


def write_encoded():
    for name, version, encoding, layer, texts in ENCODED:
        doc = ezdxf.new(version)
        if encoding:
            doc.encoding = encoding
        doc.layers.add(layer)
        msp = doc.modelspace()
        for i, text in enumerate(texts):
            msp.add_text(text, dxfattribs={"layer": layer, "height": 5,
                                           "insert": (0, -10 * i)})
        doc.saveas(name)


# Alignments: every combination of the horizontal and vertical codes, turned by 0 and
# 90 degrees, near the origin and 25 m out. The text "HHH" is measured by a font with the
# proportions of the program's normal font: capitals as high as the text, descender a third
# of it, and "HHH" 2.4 heights wide with the letter spacing (0.2 heights) that the reader
# gives a text of another program.
TEXT = "HHH"
HEIGHT = 5.0
FONT = MonospaceFont(cap_height=HEIGHT, width_factor=2.4 / 3, descender_factor=1 / 3)
ALIGNMENTS = [
    ("left", Align.LEFT), ("center", Align.CENTER), ("right", Align.RIGHT),
    ("bottomleft", Align.BOTTOM_LEFT), ("bottomcenter", Align.BOTTOM_CENTER),
    ("bottomright", Align.BOTTOM_RIGHT),
    ("middleleft", Align.MIDDLE_LEFT), ("middlecenter", Align.MIDDLE_CENTER),
    ("middleright", Align.MIDDLE_RIGHT),
    ("topleft", Align.TOP_LEFT), ("topcenter", Align.TOP_CENTER), ("topright", Align.TOP_RIGHT),
    ("middle", Align.MIDDLE), ("aligned", Align.ALIGNED), ("fit", Align.FIT),
]
PLACES = [("origin", Vec3(20, 10)), ("far", Vec3(25000, -24000))]
SPAN = 20.0  # from the first point to the alignment point of aligned and fit texts


def write_alignments():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    lines = ["# name  left bottom right top: the box from the baseline to the capitals"]
    for place_name, origin in PLACES:
        for angle in (0, 90):
            for name, align in ALIGNMENTS:
                at = origin + Vec3(60 * ALIGNMENTS.index((name, align)), 0)
                direction = Vec3.from_deg_angle(angle)
                text = msp.add_text(TEXT, dxfattribs={"height": HEIGHT, "rotation": angle})
                line = TextLine(TEXT, FONT)
                halign, valign = unified_alignment(text)
                if align in (Align.ALIGNED, Align.FIT):
                    second = at + direction * SPAN
                    text.set_placement(at, second, align=align)
                    line.stretch(align, at, second)
                    anchor = at
                    halign, valign = 0, 0
                else:
                    text.set_placement(at, align=align)
                    halign, valign = unified_alignment(text)
                    anchor = at
                    # Like other programs, the first point is the left end of the baseline.
                    if align != Align.LEFT:
                        text.dxf.insert = line.baseline_vertices(
                            at, halign, valign, text.dxf.rotation * 3.141592653589793 / 180)[0]
                fm = line.font_measurements()
                # The box from the baseline to the capitals, as corners turned with the text.
                shift_x = {0: 0.0, 1: -line.width / 2, 2: -line.width}[halign]
                shift_y = {0: 0.0, 1: -fm.bottom, 2: -fm.cap_top + fm.cap_height / 2,
                           3: -fm.cap_top, 4: -fm.cap_top + fm.total_height / 2}[valign]
                corners = TextLine.transform_2d(
                    [(0, 0), (line.width, 0), (line.width, fm.cap_height),
                     (0, fm.cap_height)],
                    anchor, (shift_x, shift_y), angle * 3.141592653589793 / 180)
                xs = [c.x for c in corners]
                ys = [c.y for c in corners]
                lines.append(f"{name}-{angle}-{place_name} {min(xs):.4f} {min(ys):.4f} "
                             f"{max(xs):.4f} {max(ys):.4f}")
    doc.saveas("alignments.dxf")
    with open("alignments.expected", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_encoded()
    write_alignments()
