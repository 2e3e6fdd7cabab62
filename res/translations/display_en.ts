<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CCorvaneDlg</name>
    <message>
        <source>调整通道属性</source>
        <translation>Adjust Channel Prop</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>位置自动调整</source>
        <translation>Auto Position</translation>
    </message>
    <message>
        <source>白平衡自动调整</source>
        <translation>Auto White Balance</translation>
    </message>
    <message>
        <source>分量增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>RGAIN</source>
        <translation>RGAIN</translation>
    </message>
    <message>
        <source>GGAIN</source>
        <translation>GGAIN</translation>
    </message>
    <message>
        <source>BGAIN</source>
        <translation>BGAIN</translation>
    </message>
    <message>
        <source>分量偏移</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>ROFFSET</source>
        <translation>ROFFSET</translation>
    </message>
    <message>
        <source>GOFFSET</source>
        <translation>GOFFSET</translation>
    </message>
    <message>
        <source>BOFFSET</source>
        <translation>BOFFSET</translation>
    </message>
    <message>
        <source>温控开关</source>
        <translation>Temperature Control</translation>
    </message>
    <message>
        <source>温控开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>温控关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>温度实时显</source>
        <translation>Show Temperature</translation>
    </message>
    <message>
        <source>图像静像(开关)</source>
        <translation>Freeze (On/Off)</translation>
    </message>
    <message>
        <source>图像静像</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>取消静像</source>
        <translation>Unfreeze</translation>
    </message>
    <message>
        <source>显示单元编号</source>
        <translation>Show Numbers</translation>
    </message>
    <message>
        <source>隐藏单元编号</source>
        <translation>Hide Numbers</translation>
    </message>
    <message>
        <source>拼接单元打开</source>
        <translation>Splicing On</translation>
    </message>
    <message>
        <source>拼接单元关闭</source>
        <translation>Splicing Off</translation>
    </message>
    <message>
        <source>透雾开关:</source>
        <translation>Defog:</translation>
    </message>
    <message>
        <source>开/关</source>
        <translation>On/Off</translation>
    </message>
    <message>
        <source>透雾强度:</source>
        <translation>Defog level:</translation>
    </message>
    <message>
        <source>低照度开关:</source>
        <translation>Low light:</translation>
    </message>
    <message>
        <source>自动强度:</source>
        <translation>Auto level:</translation>
    </message>
    <message>
        <source>演示预案:</source>
        <translation>Demo:</translation>
    </message>
    <message>
        <source>运动补偿功能</source>
        <translation>Motion Compensation</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>右边演示</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>中间演示</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>上边演示</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>运动补偿强度</source>
        <translation>Compensation Level</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>弱</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>强</source>
        <translation>High</translation>
    </message>
    <message>
        <source>菜单调出</source>
        <translation>Menu Keys</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>信号源调出</source>
        <translation>Show Input</translation>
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
    <name>CLedAdjustA</name>
    <message>
        <source>VIDEO/S-VIDEO/YPBPR/HDMI</source>
        <translation>VIDEO/S-VIDEO/YPBPR/HDMI</translation>
    </message>
</context>
<context>
    <name>CLedAdjustB</name>
    <message>
        <source>VGA/DVI</source>
        <translation>VGA/DVI</translation>
    </message>
    <message>
        <source>Button1</source>
        <translation>Button1</translation>
    </message>
</context>
<context>
    <name>CLedAdjustC</name>
    <message>
        <source>公共参数</source>
        <translation>Common Parameters</translation>
    </message>
</context>
<context>
    <name>CLedAdjustD</name>
    <message>
        <source>白平衡调整</source>
        <translation>White Balance</translation>
    </message>
</context>
<context>
    <name>CLedAdjustE</name>
    <message>
        <source>遥控指令/系统</source>
        <translation>Remote Command/System</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>^</source>
        <translation>^</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>&lt;-</source>
        <translation>&lt;-</translation>
    </message>
    <message>
        <source>-&gt;</source>
        <translation>-&gt;</translation>
    </message>
    <message>
        <source>图像预案</source>
        <translation>Picture Preset</translation>
    </message>
    <message>
        <source>通道选择</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>电源控制</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>图像冻结</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>系统复位</source>
        <translation>System Reset</translation>
    </message>
    <message>
        <source>温度显示</source>
        <translation>Temperature</translation>
    </message>
</context>
<context>
    <name>CLedPanelF</name>
    <message>
        <source>开关机/场景</source>
        <translation>Power On/Off</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>CALL</source>
        <translation>CALL</translation>
    </message>
</context>
<context>
    <name>CMITSUISBUSHIInputSelect</name>
    <message>
        <source>输入信号源选项</source>
        <translation>Input Slot</translation>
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
    <name>CMultiScrControl</name>
    <message>
        <source>多屏幕属性</source>
        <translation>Multi-Screen Links</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <source>屏组1</source>
        <translation>Group 1</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>On</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>COM:</source>
        <translation>COM:</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>处理器串口环出</source>
        <translation>Loop-out</translation>
    </message>
    <message>
        <source>显示屏幕名称</source>
        <translation>Show Names</translation>
    </message>
    <message>
        <source>屏组2</source>
        <translation>Group 2</translation>
    </message>
    <message>
        <source>屏组3</source>
        <translation>Group 3</translation>
    </message>
    <message>
        <source>屏组4</source>
        <translation>Group 4</translation>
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
    <name>COpenScreenParaCtrl</name>
    <message>
        <source>屏幕参数调整</source>
        <translation>Screen Parameters</translation>
    </message>
    <message>
        <source>位置自动调整</source>
        <translation>Auto Position</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>散热风扇</source>
        <translation>Cooling Fan</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>透雾功能</source>
        <translation>Defog</translation>
    </message>
    <message>
        <source>透雾开</source>
        <translation>Defog On</translation>
    </message>
    <message>
        <source>透雾关</source>
        <translation>Defog Off</translation>
    </message>
    <message>
        <source>透雾强度</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>更改透雾强度</source>
        <translation>Set Defog Level</translation>
    </message>
    <message>
        <source>本机保存</source>
        <translation>Save on Screen</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CSCREEN_PARAM_ADJUST</name>
    <message>
        <source>屏幕参数调整</source>
        <translation>Screen Parameters</translation>
    </message>
    <message>
        <source>亮度调整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>对比度调整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>背光调整</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>VGA 自动调整</source>
        <translation>VGA Auto</translation>
    </message>
    <message>
        <source>拼接</source>
        <translation>Splicing</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CSCREEN_PARAM_ADJUST2</name>
    <message>
        <source>屏幕属性调整</source>
        <translation>Screen Properties</translation>
    </message>
    <message>
        <source>对比度调整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>亮度调整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>背光调整</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>红色增益</source>
        <translation>Red Gain</translation>
    </message>
    <message>
        <source>绿色增益</source>
        <translation>Green Gain</translation>
    </message>
    <message>
        <source>蓝色增益</source>
        <translation>Blue Gain</translation>
    </message>
    <message>
        <source>红色偏移</source>
        <translation>Red Offset</translation>
    </message>
    <message>
        <source>绿色偏移</source>
        <translation>Green Offset</translation>
    </message>
    <message>
        <source>蓝色偏移</source>
        <translation>Blue Offset</translation>
    </message>
    <message>
        <source>颜色自动调整</source>
        <translation>Auto Color</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CScrConfigPanel</name>
    <message>
        <source>大屏设置</source>
        <translation>Large Screen Settings</translation>
    </message>
    <message>
        <source>屏幕协议:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>定时开关机</source>
        <translation>Timed Power</translation>
    </message>
    <message>
        <source>先行后列顺序</source>
        <translation>Row order</translation>
    </message>
    <message>
        <source>先列后行顺序</source>
        <translation>Column order</translation>
    </message>
    <message>
        <source>先行后列矩阵</source>
        <translation>Row matrix</translation>
    </message>
    <message>
        <source>先列后行矩阵</source>
        <translation>Column matrix</translation>
    </message>
    <message>
        <source>通讯间隔(ms):</source>
        <translation>Interval (ms):</translation>
    </message>
    <message>
        <source>允许单独开关屏</source>
        <translation>Single-screen power</translation>
    </message>
    <message>
        <source>允许通道切换</source>
        <translation>Input switching</translation>
    </message>
    <message>
        <source>已经链接矩阵</source>
        <translation>Linked to matrix</translation>
    </message>
    <message>
        <source>端口链接</source>
        <translation>Port Links</translation>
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
    <name>CScrModifyProp</name>
    <message>
        <source>透雾和低照度</source>
        <translation>Defog and Low Light</translation>
    </message>
    <message>
        <source>透雾</source>
        <translation>Defog</translation>
    </message>
    <message>
        <source>低照度</source>
        <translation>Low Light</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CScreenMode</name>
    <message>
        <source>DISPLAY MEMORY CALL</source>
        <translation>DISPLAY MEMORY CALL</translation>
    </message>
    <message>
        <source>MEM ID:</source>
        <translation>MEM ID:</translation>
    </message>
    <message>
        <source>调取</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CScreenOperate</name>
    <message>
        <source>选择屏幕输入</source>
        <translation>Select Screen Input</translation>
    </message>
</context>
<context>
    <name>CScreenProtocolOpt</name>
    <message>
        <source>选择屏幕协议</source>
        <translation>Screen Protocols</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;&gt;</source>
        <translation>&gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt;</source>
        <translation>&lt;&lt;&lt;</translation>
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
