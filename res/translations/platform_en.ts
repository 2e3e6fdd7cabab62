<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Registry</name>
    <message>
        <source>注册表文件 %1 无法读取 (%2), 不会改写它</source>
        <translation>The registry file %1 cannot be read (%2); it will not be rewritten</translation>
    </message>
    <message>
        <source>注册表文件 %1 已损坏, 已改名为 %2, 注册表按空的读取</source>
        <translation>The registry file %1 was damaged and was renamed %2; the registry starts empty</translation>
    </message>
    <message>
        <source>注册表文件 %1 已损坏且无法改名 (%2), 不会改写它</source>
        <translation>The registry file %1 is damaged and cannot be renamed (%2); it will not be rewritten</translation>
    </message>
    <message>
        <source>注册表文件 %1 写入失败: %2</source>
        <translation>The registry file %1 could not be written: %2</translation>
    </message>
</context>
</TS>
