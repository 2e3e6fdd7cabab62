<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CCommunicateSetting</name>
    <message>
        <source>控制器通讯设置</source>
        <translation>Controller Communication Settings</translation>
    </message>
    <message>
        <source>控制器通讯端口配置</source>
        <translation>Controller Port Configuration</translation>
    </message>
    <message>
        <source>选用NET连接</source>
        <translation>Use Network</translation>
    </message>
    <message>
        <source>选用COM连接</source>
        <translation>Use COM Port</translation>
    </message>
    <message>
        <source>选用服务器连接</source>
        <translation>Use Server</translation>
    </message>
    <message>
        <source>设备IP地址:</source>
        <translation>Device IP:</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>COM口:</source>
        <translation>COM port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>服务器选项</source>
        <translation>Server Options</translation>
    </message>
    <message>
        <source>本地端口:</source>
        <translation>Local port:</translation>
    </message>
    <message>
        <source>中控</source>
        <translation>Central Control</translation>
    </message>
    <message>
        <source>报警命令间隔(ms)</source>
        <translation>Alarm interval (ms)</translation>
    </message>
    <message>
        <source>铭软服务器</source>
        <translation>MingSoft Server</translation>
    </message>
    <message>
        <source>美电服务器</source>
        <translation>MEbell Server</translation>
    </message>
    <message>
        <source>多设备</source>
        <translation>Multiple Devices</translation>
    </message>
    <message>
        <source>网路检测与配置</source>
        <translation>Network Detection and Configuration</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>高级&gt;&gt;</source>
        <translation>Advanced&gt;&gt;</translation>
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
        <source>IP地址:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Mask:</translation>
    </message>
    <message>
        <source>网关IP:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>MAC地址:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>更改设备IP</source>
        <translation>Change Device IP</translation>
    </message>
</context>
<context>
    <name>CKorvaths500Config</name>
    <message>
        <source>多设备设置</source>
        <translation>Multiple Device Settings</translation>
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
</TS>
