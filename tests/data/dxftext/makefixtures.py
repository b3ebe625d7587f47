#!/usr/bin/python3
"""Writes the DXF text fixtures with ezdxf, the reference the tests compare against.

    /usr/bin/python3 makefixtures.py    (in this folder)

Encodings: one file per way a DXF holds its strings, each text on a layer whose name needs
the same encoding.
"""
import ezdxf

ENCODED = [
    # file, version, encoding, layer, texts
    ("utf8-r2018.dxf", "R2018", None, "Слой",
     ["Ø20 ±0.1 45°", "%%c20 %%p0.1 45%%d", "100%%% done", "Łódź"]),
    ("cp1251-r12.dxf", "R12", "cp1251", "Деталь", ["Размер 5"]),
    ("cp1250-r12.dxf", "R12", "cp1250", "Część", ["Łódź żółć"]),
    # Letters the code page lacks are written as \U+ escapes.
    ("escapes-r12.dxf", "R12", "cp1252", "Ωmega", ["5€ Ω", "Слой"]),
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


if __name__ == "__main__":
    write_encoded()
