<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CCameraCfgDlg</name>
    <message>
        <source>摄像头列表信息：</source>
        <translation>Camera List</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导入平台数据</source>
        <translation>Import Cameras</translation>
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
    <name>CCameraSceneLoopDlg</name>
    <message>
        <source>摄像机轮询列表</source>
        <translation>Camera Polling List</translation>
    </message>
    <message>
        <source>摄像机ID</source>
        <translation>Camera ID</translation>
    </message>
    <message>
        <source>摄像机名称</source>
        <translation>Camera Name</translation>
    </message>
    <message>
        <source>轮巡时间</source>
        <translation>Polling Time</translation>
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
        <source>开始轮巡</source>
        <translation>Start Polling</translation>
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
        <source>删除</source>
        <translation>Delete</translation>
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
    <name>CCameraSchemeLoopDlg</name>
    <message>
        <source>预案轮巡设置</source>
        <translation>Scheme Tour Settings</translation>
    </message>
    <message>
        <source>预案轮巡</source>
        <translation>Scheme Tours</translation>
    </message>
    <message>
        <source>预案列表</source>
        <translation>Schemes</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>时间(秒):</source>
        <translation>Time (s):</translation>
    </message>
    <message>
        <source>60</source>
        <translation>60</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>轮巡状态</source>
        <translation>Tour State</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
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
    <name>CExPlatformToolBox</name>
    <message>
        <source>拓展平台-工具列表</source>
        <translation>Extended Platform - Tools</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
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
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CFindCameraDlg</name>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>CFindInputImageByContent</name>
    <message>
        <source>查找输入通道</source>
        <translation>Find Input</translation>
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
    <name>CInput64Image</name>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>play</source>
        <translation>play</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>set</source>
        <translation>set</translation>
    </message>
    <message>
        <source>find</source>
        <translation>find</translation>
    </message>
    <message>
        <source>rset</source>
        <translation>rset</translation>
    </message>
</context>
<context>
    <name>CJpegImageShow</name>
    <message>
        <source>显示图像</source>
        <translation>Show Picture</translation>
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
    <name>CLocalCameraPlatformTree</name>
    <message>
        <source>关联摄像机属性</source>
        <translation>Associated Camera Properties</translation>
    </message>
    <message>
        <source>增加摄像机</source>
        <translation>Add Camera</translation>
    </message>
    <message>
        <source>删除摄像机</source>
        <translation>Delete Camera</translation>
    </message>
    <message>
        <source>摄像机属性</source>
        <translation>Camera Properties</translation>
    </message>
    <message>
        <source>配置平台信息</source>
        <translation>Platform Settings</translation>
    </message>
    <message>
        <source>刷新设备列表</source>
        <translation>Refresh Device List</translation>
    </message>
    <message>
        <source>增加机构</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>删除机构</source>
        <translation>Delete Group</translation>
    </message>
    <message>
        <source>机构属性</source>
        <translation>Group Properties</translation>
    </message>
</context>
<context>
    <name>CLocalPlatformConfig</name>
    <message>
        <source>平台配置</source>
        <translation>Platform Settings</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>口令</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>转发设备IP</source>
        <translation>Forward IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>重启服务器</source>
        <translation>Restart Server</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CLocalplatformAddCamara</name>
    <message>
        <source>摄像机URL属性</source>
        <translation>Camera URL Properties</translation>
    </message>
    <message>
        <source>摄像机ID:</source>
        <translation>Camera ID:</translation>
    </message>
    <message>
        <source>通道 ID:</source>
        <translation>Channel ID:</translation>
    </message>
    <message>
        <source>摄像机名称：</source>
        <translation>Camera name:</translation>
    </message>
    <message>
        <source>摄像机URL:</source>
        <translation>Camera URL:</translation>
    </message>
    <message>
        <source>接入方式:</source>
        <translation>Access mode:</translation>
    </message>
    <message>
        <source>云台控制</source>
        <translation>PTZ control</translation>
    </message>
    <message>
        <source>IP地址:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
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
    <name>CMebellServerConfig</name>
    <message>
        <source>美电WEBService</source>
        <translation>MEbell Web Service</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>AddressURL</source>
        <translation>AddressURL</translation>
    </message>
    <message>
        <source>CameraURL</source>
        <translation>CameraURL</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>UserID</source>
        <translation>UserID</translation>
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
    <name>CMingSoftSourceTree</name>
    <message>
        <source>摄像机列表</source>
        <translation>Camera List</translation>
    </message>
</context>
<context>
    <name>CMonitorTopPlantDlg</name>
    <message>
        <source>协议平台</source>
        <translation>Protocol Platform</translation>
    </message>
    <message>
        <source>使用平台</source>
        <translation>Use platform</translation>
    </message>
    <message>
        <source>平台服务器IP(url)：</source>
        <translation>Server IP (URL):</translation>
    </message>
    <message>
        <source>平台服务器端口:</source>
        <translation>Server port:</translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>MAC：</source>
        <translation>MAC:</translation>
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
        <source>铭软监控平台 V2.9</source>
        <translation>MingSoft Platform V2.9</translation>
    </message>
    <message>
        <source>铭软监控平台 V2.8</source>
        <translation>MingSoft Platform V2.8</translation>
    </message>
</context>
<context>
    <name>CPreViewCardSetting</name>
    <message>
        <source>回显设置</source>
        <translation>Preview Card Settings</translation>
    </message>
    <message>
        <source>预监编码卡1</source>
        <translation>Preview encoder 1</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>输出分辨率:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Subnet mask:</translation>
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
        <source>应用</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CRedaduzuCameraUrl</name>
    <message>
        <source>摄像机属性</source>
        <translation>Camera Properties</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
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
    <name>CRedaduzuFindCameraDlg</name>
    <message>
        <source>查找网络摄像机</source>
        <translation>Find Network Camera</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CSchemeSaveDlg</name>
    <message>
        <source>保存摄像机预案</source>
        <translation>Save Camera Scheme</translation>
    </message>
    <message>
        <source>场景：</source>
        <translation>Scene:</translation>
    </message>
    <message>
        <source>预案ID：</source>
        <translation>Scheme ID:</translation>
    </message>
    <message>
        <source>预案名称：</source>
        <translation>Scheme name:</translation>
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
