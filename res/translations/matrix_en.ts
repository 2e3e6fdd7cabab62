<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CChangeMonitorProp</name>
    <message>
        <source>更改监视器名称</source>
        <translation>Monitor Properties</translation>
    </message>
    <message>
        <source>设备序号:</source>
        <translation>Device No.:</translation>
    </message>
    <message>
        <source>关联矩阵:</source>
        <translation>Linked matrix:</translation>
    </message>
    <message>
        <source>输入端口:</source>
        <translation>Input port:</translation>
    </message>
    <message>
        <source>输出端口:</source>
        <translation>Output port:</translation>
    </message>
    <message>
        <source>设备描述信息:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CChannelAudioMatrixSynMap</name>
    <message>
        <source>音视频通道-同步切换映射</source>
        <translation>Audio-Video Channel Sync Map</translation>
    </message>
    <message>
        <source>绑定设备</source>
        <translation>Bound device</translation>
    </message>
    <message>
        <source>设置输出通道映射</source>
        <translation>Output Channel Map</translation>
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
    <name>CChannelMatrixOutputSynMap2</name>
    <message>
        <source>音视频输出通道同步切换映射</source>
        <translation>Audio-Video Output Sync Map</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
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
    <name>CKeyboardSettting</name>
    <message>
        <source>键盘设置</source>
        <translation>Keyboard Settings</translation>
    </message>
    <message>
        <source>键盘配置</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>键盘接入PC</source>
        <translation>Keyboard connected to PC</translation>
    </message>
    <message>
        <source>网络(UDP):</source>
        <translation>UDP:</translation>
    </message>
    <message>
        <source>本地端口:</source>
        <translation>Local:</translation>
    </message>
    <message>
        <source>远程端口:</source>
        <translation>Remote:</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口ID:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>串口波特率:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>矩阵配置:监控矩阵协议转码(PC输出)</source>
        <translation>Matrix: monitor matrix protocol transcoding (PC output)</translation>
    </message>
    <message>
        <source>转码使能</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>矩阵IP:</source>
        <translation>Matrix IP:</translation>
    </message>
    <message>
        <source>串口:</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <source>本地键盘逻辑地址:</source>
        <translation>Keyboard address:</translation>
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
    <name>CMatrixGroup</name>
    <message>
        <source>群组设置</source>
        <translation>Group Settings</translation>
    </message>
    <message>
        <source>保存当前组群</source>
        <translation>Save Current Group</translation>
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
        <source>群组%1</source>
        <translation>Group %1</translation>
    </message>
</context>
<context>
    <name>CMatrixSceneCall</name>
    <message>
        <source>矩阵预案</source>
        <translation>Matrix Layouts</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CMatrixSceneSave</name>
    <message>
        <source>矩阵预案</source>
        <translation>Matrix Layouts</translation>
    </message>
    <message>
        <source>场景ID</source>
        <translation>Layout ID</translation>
    </message>
    <message>
        <source>场景名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>更改名称</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>CMatrixSetting2</name>
    <message>
        <source>矩阵设置</source>
        <translation>Matrix Settings</translation>
    </message>
    <message>
        <source>矩阵名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>矩阵类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>矩阵已连接</source>
        <translation>Linked</translation>
    </message>
    <message>
        <source>HEX 协议</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>处理器串口环出</source>
        <translation>Serial loop-out</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>协议:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>串口:</source>
        <translation>COM:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>本地端口:</source>
        <translation>Local:</translation>
    </message>
    <message>
        <source>远程端口:</source>
        <translation>Remote:</translation>
    </message>
    <message>
        <source>输入:</source>
        <translation>Inputs:</translation>
    </message>
    <message>
        <source>输出:</source>
        <translation>Outputs:</translation>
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
        <source>初始化</source>
        <translation>Initialise</translation>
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
    <name>CMatrixSwitch</name>
    <message>
        <source>DVI矩阵切换</source>
        <translation>DVI Matrix Switch</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>切换至:</source>
        <translation>Switch to:</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>调取</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>VGA矩阵切换</source>
        <translation>VGA Matrix Switch</translation>
    </message>
    <message>
        <source>Video矩阵切换</source>
        <translation>Video Matrix Switch</translation>
    </message>
    <message>
        <source>RGB矩阵切换</source>
        <translation>RGB Matrix Switch</translation>
    </message>
    <message>
        <source>SDI 矩阵切换</source>
        <translation>SDI Matrix Switch</translation>
    </message>
    <message>
        <source>MIX矩阵切换</source>
        <translation>MIX Matrix Switch</translation>
    </message>
</context>
<context>
    <name>CMatrixToContrl</name>
    <message>
        <source>矩阵切换</source>
        <translation>Matrix Switch</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>输入通道</source>
        <translation>Input channel</translation>
    </message>
    <message>
        <source>矩阵类型:</source>
        <translation>Matrix type:</translation>
    </message>
    <message>
        <source>矩阵的输出通道ID:</source>
        <translation>Matrix output ID:</translation>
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
    <name>CModifyMatrixChannelProp</name>
    <message>
        <source>更改通道属性</source>
        <translation>Channel Properties</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>物理通道ID</source>
        <translation>Physical ID</translation>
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
    <name>CPCAudioMngDlg</name>
    <message>
        <source>音频管理</source>
        <translation>Audio Management</translation>
    </message>
    <message>
        <source>拼接墙1</source>
        <translation>Wall 1</translation>
    </message>
    <message>
        <source>拼接墙2</source>
        <translation>Wall 2</translation>
    </message>
    <message>
        <source>拼接墙3</source>
        <translation>Wall 3</translation>
    </message>
    <message>
        <source>拼接墙4</source>
        <translation>Wall 4</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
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
    <name>CPCAudioMngModeDlg</name>
    <message>
        <source>音频卡模式</source>
        <translation>Audio Card Mode</translation>
    </message>
    <message>
        <source>手动模式</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>自动模式</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>单通道模式</source>
        <translation>Single channel</translation>
    </message>
    <message>
        <source>混音模式</source>
        <translation>Mixing</translation>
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
    <name>CScrMatrixLink</name>
    <message>
        <source>屏幕-矩阵-通道设置</source>
        <translation>Screen-Matrix Channels</translation>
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
    <name>CScreenSynMode</name>
    <message>
        <source>屏幕同步模式</source>
        <translation>Screen Sync Mode</translation>
    </message>
    <message>
        <source>输出卡</source>
        <translation>Output cards</translation>
    </message>
    <message>
        <source>常规/高清输出卡</source>
        <translation>HD card</translation>
    </message>
    <message>
        <source>4K/超高清输出卡</source>
        <translation>4K card</translation>
    </message>
    <message>
        <source>同步模式</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>非同步模式</source>
        <translation>Async</translation>
    </message>
    <message>
        <source>同步延时模式</source>
        <translation>Delayed</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>同步模式</source>
        <comment>box title</comment>
        <translation>Sync mode</translation>
    </message>
</context>
<context>
    <name>CSelControlPanel</name>
    <message>
        <source>选择处理器</source>
        <translation>Select Processor</translation>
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
