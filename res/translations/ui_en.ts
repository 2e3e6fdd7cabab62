<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CHotKeyCtrl</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
</context>
</TS>
