#!/usr/bin/env python3
"""Writes the Traditional Chinese table of a room from its English table.

The program's own texts are written in Simplified Chinese; the Traditional ones are the same texts
converted character by character with OpenCC (s2t), so nobody keeps a third copy by hand.
Usage: traditional_ts.py <room>_en.ts <room>_zh_TW.ts
"""
import subprocess
import sys
import xml.etree.ElementTree as ET

# OpenCC converts line by line; a source's own line breaks travel as this character.
LINE = "\u2028"


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    tree = ET.parse(source)
    root = tree.getroot()
    root.set("language", "zh_TW")
    messages = root.findall("./context/message")
    texts = [(m.findtext("source") or "").replace("\n", LINE) for m in messages]
    if texts:
        converted = subprocess.run(["opencc", "-c", "s2t.json"], input="\n".join(texts) + "\n",
                                   capture_output=True, text=True, check=True).stdout.split("\n")
    else:
        converted = []
    if len(converted) < len(texts):
        sys.exit(f"{source}: OpenCC gave {len(converted)} lines for {len(texts)} texts")
    for message, text in zip(messages, converted):
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.clear()
        translation.text = text.replace(LINE, "\n")
    tree.write(target, encoding="utf-8", xml_declaration=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
