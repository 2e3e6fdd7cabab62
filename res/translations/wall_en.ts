<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CExampleView</name>
    <message>
        <source>该摄像机没有 映射到 解码卡</source>
        <translation>This camera is not mapped to a decoder card</translation>
    </message>
    <message>
        <source>切换摄像头[url_id = %1]
%2
失败,
错误代码 %3 ,</source>
        <translation>Switching camera [url_id = %1]
%2
failed,
error code %3</translation>
    </message>
    <message>
        <source>切换输入卡通道失败，错误代码 %1</source>
        <translation>Switching the input card channel failed, error code %1</translation>
    </message>
    <message>
        <source>屏组%1的窗口%2已不在墙上, 其属性未修改</source>
        <translation>Window %2 of screen group %1 is no longer on the wall: its properties were not changed</translation>
    </message>
    <message>
        <source>该摄像机没有 映射到 解码卡, 重新连接处理器</source>
        <translation>This camera is not mapped to a decoder card; reconnect the processor</translation>
    </message>
    <message>
        <source>IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??</source>
        <translation>Every input channel of the IP decoder cards already has a window; this changes the input of another window. Continue?</translation>
    </message>
    <message>
        <source>子通道 %1</source>
        <translation>Sub-channel %1</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被报警设备调用的场景%3取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by scene %3, which the alarm device called</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被远程控制调用的场景%3取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by scene %3, which a remote-control peer called</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被快捷键调用的场景%3取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by scene %3, which a key called</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被备份恢复后读回的窗口取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by the windows the restore from a backup read back</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被场景轮询调用的场景%3取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by scene %3, which the scene polling called</translation>
    </message>
    <message>
        <source>操作未发送: 屏组%1的窗口%2已被场景调用取代</source>
        <translation>The command was not sent: window %2 of screen group %1 was replaced by a scene call</translation>
    </message>
    <message>
        <source>操作未发送: 处理器的屏组%1已没有窗口%2</source>
        <translation>The command was not sent: the processor no longer has window %2 in screen group %1</translation>
    </message>
    <message>
        <source>操作未发送: 处理器的屏组%1的窗口%2已换了输入或位置</source>
        <translation>The command was not sent: the processor now shows window %2 of screen group %1 with another input or place</translation>
    </message>
</context>
<context>
    <name>CWallContextMenus</name>
    <message>
        <source>停止IP卡视频流</source>
        <translation>Stop IP Card Stream</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>Bring to Top</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Send to Bottom</translation>
    </message>
    <message>
        <source>停止窗口回显</source>
        <translation>Stop Window Echo</translation>
    </message>
    <message>
        <source>开始窗口回显</source>
        <translation>Start Window Echo</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>设置窗口名称</source>
        <translation>Set Window Name</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>单元内最大化</source>
        <translation>Maximize in Unit</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>关闭所有窗口</source>
        <translation>Close All Windows</translation>
    </message>
    <message>
        <source>关闭摄像头</source>
        <translation>Close Camera</translation>
    </message>
    <message>
        <source>打开声音通道</source>
        <translation>Open Audio Channels</translation>
    </message>
    <message>
        <source>开窗口</source>
        <translation>Open Window</translation>
    </message>
    <message>
        <source>调整窗口</source>
        <translation>Adjust Window</translation>
    </message>
    <message>
        <source>关窗口</source>
        <translation>Close Window</translation>
    </message>
    <message>
        <source>设置分辨率</source>
        <translation>Set Resolution</translation>
    </message>
    <message>
        <source>设置物理通道</source>
        <translation>Set Physical Channel</translation>
    </message>
    <message>
        <source>剪切黑边</source>
        <translation>Crop Black Edge</translation>
    </message>
    <message>
        <source>打开音频输出</source>
        <translation>Open Audio Output</translation>
    </message>
    <message>
        <source>关闭音频输出</source>
        <translation>Close Audio Output</translation>
    </message>
    <message>
        <source>同步模式</source>
        <translation>Sync Mode</translation>
    </message>
    <message>
        <source>设置名称</source>
        <translation>Set Name</translation>
    </message>
    <message>
        <source>设置屏幕墙名称</source>
        <translation>Set Wall Name</translation>
    </message>
    <message>
        <source>IP解码卡模式</source>
        <translation>IP Decoder Card Mode</translation>
    </message>
    <message>
        <source>矩阵通道切换</source>
        <translation>Matrix Channel Switch</translation>
    </message>
</context>
<context>
    <name>CWindowProp</name>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>窗口号:</source>
        <translation>Window:</translation>
    </message>
    <message>
        <source>信号源:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>窗口位置</source>
        <translation>Window Position</translation>
    </message>
    <message>
        <source>左:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>上:</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>信号源切割</source>
        <translation>Source Crop</translation>
    </message>
    <message>
        <source>水平起点:</source>
        <translation>X start:</translation>
    </message>
    <message>
        <source>垂直起点:</source>
        <translation>Y start:</translation>
    </message>
    <message>
        <source>水平宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>垂直高度:</source>
        <translation>Height:</translation>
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
</TS>
