<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CMainFrame</name>
    <message>
        <source>读取摄像机列表失败</source>
        <translation>The camera list could not be read</translation>
    </message>
    <message>
        <source>当前没有活动的处理器</source>
        <translation>No processor is active</translation>
    </message>
    <message>
        <source>是否应用当前的设计模式?</source>
        <translation>Apply the current design?</translation>
    </message>
    <message>
        <source>操作失败!</source>
        <translation>The operation failed!</translation>
    </message>
</context>
</TS>
