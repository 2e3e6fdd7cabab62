<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAboutSoft</name>
    <message>
        <source>About Software</source>
        <translation>About Software</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CAdvPassword</name>
    <message>
        <source>密码设置</source>
        <translation>Advanced password</translation>
    </message>
    <message>
        <source>输入密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>密码不正确</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>密码正确,进入配置预案</source>
        <translation>Password accepted: configuration mode</translation>
    </message>
</context>
<context>
    <name>CAppModulConfig</name>
    <message>
        <source>报警联动</source>
        <translation>Alarm linkage</translation>
    </message>
    <message>
        <source>独立监视器</source>
        <translation>Separate monitors</translation>
    </message>
    <message>
        <source>音视频同步</source>
        <translation>Audio-video sync</translation>
    </message>
    <message>
        <source>矩阵控制</source>
        <translation>Matrix control</translation>
    </message>
    <message>
        <source>屏幕控制</source>
        <translation>Screen control</translation>
    </message>
    <message>
        <source>预案导入导出</source>
        <translation>Scene import and export</translation>
    </message>
    <message>
        <source>调预案时解码卡URL同步调取</source>
        <translation>Decoders follow a called scene's URLs</translation>
    </message>
    <message>
        <source>矩阵预案同步调用</source>
        <translation>Call matrix scenes with scenes</translation>
    </message>
    <message>
        <source>功能模块配置</source>
        <translation>Modules</translation>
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
    <name>CBCGPTessalyApp</name>
    <message>
        <source>用户没有该项权限操作 , 代码=%1</source>
        <translation>The user has no right to do this (code %1)</translation>
    </message>
    <message>
        <source>用户操作失败 , 代码=%1</source>
        <translation>The operation failed (code %1)</translation>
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
        <translation>Hot keys</translation>
    </message>
    <message>
        <source>帮助快捷键</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>软件最大化，同时调取场景快捷键</source>
        <translation>Maximise and call scene</translation>
    </message>
    <message>
        <source>恢复应用前状态，快捷键</source>
        <translation>Restore previous state</translation>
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
    <name>CModifyControlName</name>
    <message>
        <source>设置名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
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
    <name>CModifyMatrixName</name>
    <message>
        <source>更改名称</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>输入名称：</source>
        <translation>Name:</translation>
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
    <name>CModifyName</name>
    <message>
        <source>设置名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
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
    <name>CPlantformUserManagement</name>
    <message>
        <source>平台用户管理</source>
        <translation>Platform users</translation>
    </message>
    <message>
        <source>拼接屏1</source>
        <translation>Wall 1</translation>
    </message>
    <message>
        <source>拼接屏2</source>
        <translation>Wall 2</translation>
    </message>
    <message>
        <source>拼接屏3</source>
        <translation>Wall 3</translation>
    </message>
    <message>
        <source>拼接屏4</source>
        <translation>Wall 4</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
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
    <name>CPromptBox</name>
    <message>
        <source>提示信息</source>
        <translation>Prompt</translation>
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
    <name>CUserManagement</name>
    <message>
        <source>用户管理</source>
        <translation>User management</translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>密码:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>确认密码:</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>用户类型:</source>
        <translation>User type:</translation>
    </message>
    <message>
        <source>屏幕权限:</source>
        <translation>Screen rights:</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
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
    <name>LoadOnDialog</name>
    <message>
        <source>用户登录</source>
        <translation>User Login</translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>口  令:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>服务器IP</source>
        <translation>Server IP</translation>
    </message>
    <message>
        <source>服务器端口</source>
        <translation>Server port</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>用户登录失败 
 是否进入软件主界面</source>
        <translation>The login failed.
Enter the program without the platform?</translation>
    </message>
    <message>
        <source>当前没有活动的处理器</source>
        <translation>No processor is active</translation>
    </message>
</context>
</TS>
