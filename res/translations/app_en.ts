<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAboutSoft</name>
    <message>
        <source>About Software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAdvPassword</name>
    <message>
        <source>密码设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CChangeSignalName</name>
    <message>
        <source>更改信号源名称</source>
        <translation>Rename Input</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>信号源名:</source>
        <translation>Input name:</translation>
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
    <name>CHotkeyPanel</name>
    <message>
        <source>快捷键设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件最大化，同时调取场景快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复应用前状态，快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModifyControlName</name>
    <message>
        <source>设置名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModifyMatrixName</name>
    <message>
        <source>更改名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入名称：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModifyName</name>
    <message>
        <source>设置名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlantformUserManagement</name>
    <message>
        <source>平台用户管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼接屏1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼接屏2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼接屏3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拼接屏4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserManagement</name>
    <message>
        <source>用户管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认密码:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户类型:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏幕权限:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>增加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
