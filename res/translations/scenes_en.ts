<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAlarmConfig</name>
    <message>
        <source>报警矩阵设置</source>
        <translation>Alarm Matrix Settings</translation>
    </message>
    <message>
        <source>报警设备:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>报警主机地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>报警检测</source>
        <translation>Alarm Detection</translation>
    </message>
    <message>
        <source>查询报警设备时间(秒)：</source>
        <translation>Query interval (s):</translation>
    </message>
    <message>
        <source>开启报警检测</source>
        <translation>Detection on</translation>
    </message>
    <message>
        <source>停止报警检测</source>
        <translation>Detection off</translation>
    </message>
    <message>
        <source>报警声音</source>
        <translation>Alarm Sound</translation>
    </message>
    <message>
        <source>不使用报警声音</source>
        <translation>No sound</translation>
    </message>
    <message>
        <source>使用报警声音</source>
        <translation>Use sound</translation>
    </message>
    <message>
        <source>选择声音文件</source>
        <translation>File...</translation>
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
    <message>
        <source>报警设备 %1</source>
        <translation>Alarm device %1</translation>
    </message>
    <message>
        <source>选择一个声音文件 !!!</source>
        <translation>Choose a sound file!</translation>
    </message>
</context>
<context>
    <name>CImportToDevice</name>
    <message>
        <source>Import data</source>
        <translation>Import data</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CInitMode</name>
    <message>
        <source>初始化设备</source>
        <translation>Initialize Device</translation>
    </message>
    <message>
        <source>是否初始化设备?!</source>
        <translation>Initialize the device?</translation>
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
        <source>是否初始化设备,成功!</source>
        <translation>Device initialized</translation>
    </message>
</context>
<context>
    <name>CModeDialog</name>
    <message>
        <source>快速模式切换</source>
        <translation>Quick Mode Switch</translation>
    </message>
    <message>
        <source>1X1模式</source>
        <translation>1x1 Mode</translation>
    </message>
    <message>
        <source>2X2模式</source>
        <translation>2x2 Mode</translation>
    </message>
    <message>
        <source>2X4模式</source>
        <translation>2x4 Mode</translation>
    </message>
</context>
<context>
    <name>CModifyScence</name>
    <message>
        <source>预案属性:</source>
        <translation>Scene Properties</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>预案名称:</source>
        <translation>Scene name:</translation>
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
    <name>CSceneFileExport</name>
    <message>
        <source>文件导出</source>
        <translation>Export Files</translation>
    </message>
    <message>
        <source>预案数据</source>
        <translation>Scene data</translation>
    </message>
    <message>
        <source>处理器下位机数据</source>
        <translation>Processor data</translation>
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
    <name>CSceneManagrDialog</name>
    <message>
        <source>预案管理</source>
        <translation>Scene Management</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>热键:</source>
        <translation>Hotkey:</translation>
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
    <name>CScenePollDlgSetting</name>
    <message>
        <source>轮巡设置</source>
        <translation>Scene Polling Settings</translation>
    </message>
    <message>
        <source>轮巡顺序调整</source>
        <translation>Polling Order</translation>
    </message>
    <message>
        <source>向上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>向下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>轮巡时间调整</source>
        <translation>Polling Interval</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>CScenseSavDialog</name>
    <message>
        <source>场景保存</source>
        <translation>Save Scene</translation>
    </message>
    <message>
        <source>代码:</source>
        <translation>Code:</translation>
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
    <name>SceneListTable</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>预案ID</source>
        <translation>Scene ID</translation>
    </message>
    <message>
        <source>预案名称</source>
        <translation>Scene Name</translation>
    </message>
    <message>
        <source>热键</source>
        <translation>Hotkey</translation>
    </message>
</context>
</TS>
