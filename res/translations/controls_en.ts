<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CEncoderCard</name>
    <message>
        <source>关联的输入通道</source>
        <translation>Linked Input Channels</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CErrorPanel</name>
    <message>
        <source>提示信息(键盘快捷键冲突)</source>
        <translation>Prompt (Hotkey Conflict)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>COffOnlineMessage</name>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
</context>
</TS>
