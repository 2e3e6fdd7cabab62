<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ApplyResolution</name>
    <message>
        <source>显示设置</source>
        <translation>Display Settings</translation>
    </message>
    <message>
        <source>是否要保留设置?</source>
        <translation>Keep these settings?</translation>
    </message>
    <message>
        <source>保留更改</source>
        <translation>Keep Changes</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>CAllVersion</name>
    <message>
        <source>处理器软件版本</source>
        <translation>Processor Software Versions</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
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
    <name>CBKPicProcess</name>
    <message>
        <source>屏幕底图进度：</source>
        <translation>Background Picture Upload:</translation>
    </message>
    <message>
        <source>增加位图文件</source>
        <translation>Add Bitmap File</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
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
    <name>CColorTest</name>
    <message>
        <source>测试窗口</source>
        <translation>Test Windows</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>网格图形</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>设置为背景色</source>
        <translation>Set as Background</translation>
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
    <name>CCombGroupCtrl</name>
    <message>
        <source>屏幕分组</source>
        <translation>Screen Groups</translation>
    </message>
    <message>
        <source>逻辑屏幕墙数量</source>
        <translation>Logical walls</translation>
    </message>
    <message>
        <source>使用屏幕分组</source>
        <translation>Use screen groups</translation>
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
        <source>无效的用户名</source>
        <translation>Invalid user name</translation>
    </message>
</context>
<context>
    <name>CControlSettingOutput</name>
    <message>
        <source>输出设置</source>
        <translation>Output Settings</translation>
    </message>
    <message>
        <source>DVI 输出</source>
        <translation>DVI Output</translation>
    </message>
    <message>
        <source>SDI 输出</source>
        <translation>SDI Output</translation>
    </message>
    <message>
        <source>隔行输出</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>高分输出</source>
        <translation>High Res</translation>
    </message>
    <message>
        <source>高级计时</source>
        <translation>Adv. Timing</translation>
    </message>
    <message>
        <source>拼接屏幕墙</source>
        <translation>Splicing Wall</translation>
    </message>
    <message>
        <source>屏幕组合方式</source>
        <translation>Screen Layout</translation>
    </message>
    <message>
        <source>物理屏幕</source>
        <translation>Screens</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>屏幕间隔</source>
        <translation>Screen gap</translation>
    </message>
    <message>
        <source>最大窗口数</source>
        <translation>Max. wins</translation>
    </message>
    <message>
        <source>独立监视器</source>
        <translation>Separate Monitors</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>LED屏幕墙</source>
        <translation>LED wall</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>H</translation>
    </message>
    <message>
        <source>逻辑屏幕</source>
        <translation>Logical</translation>
    </message>
</context>
<context>
    <name>CCustomedTimeCtl</name>
    <message>
        <source>底图设置</source>
        <translation>Background Pictures</translation>
    </message>
    <message>
        <source>选择底图</source>
        <translation>Upload Pictures</translation>
    </message>
    <message>
        <source>删除全部底图</source>
        <translation>Delete All Pictures</translation>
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
    <name>CCutImageBlackEdgeDlg</name>
    <message>
        <source>剪切图像黑边</source>
        <translation>Crop Black Edges</translation>
    </message>
    <message>
        <source>水平起点:</source>
        <translation>H start:</translation>
    </message>
    <message>
        <source>水平宽度:</source>
        <translation>H width:</translation>
    </message>
    <message>
        <source>垂直起点:</source>
        <translation>V start:</translation>
    </message>
    <message>
        <source>垂直高度:</source>
        <translation>V height:</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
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
    <name>CFontOverlap</name>
    <message>
        <source>字符叠加</source>
        <translation>Text Overlay</translation>
    </message>
    <message>
        <source>输入字符:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>字体高度:</source>
        <translation>Font height:</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>前景色</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Back Color</translation>
    </message>
    <message>
        <source>叠加模式:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>边框宽度:</source>
        <translation>Border width:</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>水平起始位置:</source>
        <translation>H position:</translation>
    </message>
    <message>
        <source>垂直起始位置:</source>
        <translation>V position:</translation>
    </message>
    <message>
        <source>水平偏移:</source>
        <translation>H offset:</translation>
    </message>
    <message>
        <source>垂直偏移:</source>
        <translation>V offset:</translation>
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
        <source>取消叠加字符</source>
        <translation>No overlay</translation>
    </message>
    <message>
        <source>背景透明叠加</source>
        <translation>Transparent background</translation>
    </message>
    <message>
        <source>背景不透明叠加</source>
        <translation>Opaque background</translation>
    </message>
</context>
<context>
    <name>CNVPParaAdjust</name>
    <message>
        <source>视频属性</source>
        <translation>Video Properties</translation>
    </message>
    <message>
        <source>图像调整</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>图像剪切</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>水平宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>垂直高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>饱和度:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>灰度:</source>
        <translation>Grey:</translation>
    </message>
    <message>
        <source>左:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>右:</source>
        <translation>Right:</translation>
    </message>
    <message>
        <source>上:</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>下:</source>
        <translation>Bottom:</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Defaults</translation>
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
    <name>COutputChannelLogPhyMap</name>
    <message>
        <source>输出通道（逻辑物理通道）映射</source>
        <translation>Output Channel (Logical to Physical) Map</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>输出通道:</source>
        <translation>Output:</translation>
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
    <name>COutputChannelResoluteDlg</name>
    <message>
        <source>当前输出通道分辨率:</source>
        <translation>Current output resolution:</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>SDI</source>
        <translation>SDI</translation>
    </message>
    <message>
        <source>隔行输出</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>高分辨率</source>
        <translation>High Res</translation>
    </message>
    <message>
        <source>刷新频率:</source>
        <translation>Refresh rate:</translation>
    </message>
    <message>
        <source>水平</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>垂直</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>水平总数</source>
        <translation>H total</translation>
    </message>
    <message>
        <source>活动水平像素</source>
        <translation>Active width</translation>
    </message>
    <message>
        <source>水平前沿</source>
        <translation>H front porch</translation>
    </message>
    <message>
        <source>水平同步宽度</source>
        <translation>H sync width</translation>
    </message>
    <message>
        <source>垂直总数</source>
        <translation>V total</translation>
    </message>
    <message>
        <source>活动垂直像素</source>
        <translation>Active height</translation>
    </message>
    <message>
        <source>垂直前沿</source>
        <translation>V front porch</translation>
    </message>
    <message>
        <source>垂直同步宽度</source>
        <translation>V sync width</translation>
    </message>
    <message>
        <source>水平同步极性</source>
        <translation>H sync polarity</translation>
    </message>
    <message>
        <source>垂直同步极性</source>
        <translation>V sync polarity</translation>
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
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>CPingJieSettings</name>
    <message>
        <source>拼接设置</source>
        <translation>Splicing Settings</translation>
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
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CPinjieOne</name>
    <message>
        <source>拼接屏分辨率</source>
        <translation>Splice Screen Resolution</translation>
    </message>
    <message>
        <source>屏幕分辨率</source>
        <translation>Screen Resolution</translation>
    </message>
    <message>
        <source>刷新频率:</source>
        <translation>Refresh rate:</translation>
    </message>
    <message>
        <source>高级计时</source>
        <translation>Advanced Timing</translation>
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
    <name>CPixelRateSetting</name>
    <message>
        <source>分辨率设置</source>
        <translation>Resolution Settings</translation>
    </message>
    <message>
        <source>水平像素</source>
        <translation>Horizontal pixels</translation>
    </message>
    <message>
        <source>垂直像素</source>
        <translation>Vertical pixels</translation>
    </message>
    <message>
        <source>水平前沿:</source>
        <translation>H front porch:</translation>
    </message>
    <message>
        <source>活动水平像素:</source>
        <translation>Active width:</translation>
    </message>
    <message>
        <source>水平总数:</source>
        <translation>H total:</translation>
    </message>
    <message>
        <source>水平同步宽度:</source>
        <translation>H sync width:</translation>
    </message>
    <message>
        <source>垂直前沿:</source>
        <translation>V front porch:</translation>
    </message>
    <message>
        <source>活动水平线条:</source>
        <translation>Active height:</translation>
    </message>
    <message>
        <source>垂直总数:</source>
        <translation>V total:</translation>
    </message>
    <message>
        <source>垂直同步宽度:</source>
        <translation>V sync width:</translation>
    </message>
    <message>
        <source>水平同步极性:</source>
        <translation>H sync polarity:</translation>
    </message>
    <message>
        <source>垂直同步极性:</source>
        <translation>V sync polarity:</translation>
    </message>
    <message>
        <source>刷新频率:</source>
        <translation>Refresh rate:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CProcessModule</name>
    <message>
        <source>工艺文件测试模块</source>
        <translation>Test Module</translation>
    </message>
    <message>
        <source>拼接方式:</source>
        <translation>Layout:</translation>
    </message>
    <message>
        <source>当前分辨率：</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>子窗口数</source>
        <translation>Sub-windows</translation>
    </message>
    <message>
        <source>开始的信号源</source>
        <translation>First input</translation>
    </message>
    <message>
        <source>开始的输出通道</source>
        <translation>First output</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>关闭处理器所有窗口</source>
        <translation>Close All Windows</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>子窗口的数量1</source>
        <translation>1 sub-window</translation>
    </message>
    <message>
        <source>子窗口的数量2(水平)</source>
        <translation>2 sub-windows (side by side)</translation>
    </message>
    <message>
        <source>子窗口的数量2(垂直)</source>
        <translation>2 sub-windows (stacked)</translation>
    </message>
    <message>
        <source>子窗口的数量4</source>
        <translation>4 sub-windows</translation>
    </message>
    <message>
        <source>信号源ID不变</source>
        <translation>Same input</translation>
    </message>
    <message>
        <source>信号源ID递增</source>
        <translation>Next input each</translation>
    </message>
</context>
<context>
    <name>CScreenModeSetting</name>
    <message>
        <source>分辨率设置</source>
        <translation>Resolution Settings</translation>
    </message>
    <message>
        <source>水平像素</source>
        <translation>Horizontal pixels</translation>
    </message>
    <message>
        <source>垂直像素</source>
        <translation>Vertical pixels</translation>
    </message>
    <message>
        <source>刷新频率:</source>
        <translation>Refresh rate:</translation>
    </message>
    <message>
        <source>水平同步极性:</source>
        <translation>H sync polarity:</translation>
    </message>
    <message>
        <source>水平前沿:</source>
        <translation>H front porch:</translation>
    </message>
    <message>
        <source>水平总数:</source>
        <translation>H total:</translation>
    </message>
    <message>
        <source>水平同步宽度:</source>
        <translation>H sync width:</translation>
    </message>
    <message>
        <source>活动水平像素:</source>
        <translation>Active width:</translation>
    </message>
    <message>
        <source>垂直同步极性:</source>
        <translation>V sync polarity:</translation>
    </message>
    <message>
        <source>垂直前沿:</source>
        <translation>V front porch:</translation>
    </message>
    <message>
        <source>垂直总数:</source>
        <translation>V total:</translation>
    </message>
    <message>
        <source>垂直同步宽度:</source>
        <translation>V sync width:</translation>
    </message>
    <message>
        <source>活动水平线条:</source>
        <translation>Active height:</translation>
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
    <name>CSimpleScrGroup</name>
    <message>
        <source>屏幕分组设置</source>
        <translation>Screen Group Settings</translation>
    </message>
    <message>
        <source>Group1</source>
        <translation>Group1</translation>
    </message>
    <message>
        <source>Group2</source>
        <translation>Group2</translation>
    </message>
    <message>
        <source>Group3</source>
        <translation>Group3</translation>
    </message>
    <message>
        <source>Group4</source>
        <translation>Group4</translation>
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
    <name>CSplitOnePinjieSetting</name>
    <message>
        <source>设置输出分辨率</source>
        <translation>Set Output Resolution</translation>
    </message>
    <message>
        <source>1280*720</source>
        <translation>1280*720</translation>
    </message>
    <message>
        <source>刷新率</source>
        <translation>Refresh Rate</translation>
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
    <name>CVersionDlg</name>
    <message>
        <source>系统版本</source>
        <translation>System Version</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
