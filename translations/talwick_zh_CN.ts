<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CCaptureSession</name>
    <message>
        <source>no picture is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no camera is in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the camera offers no formats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture did not restart at the new format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a recording is running</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDevicePropertyDialog</name>
    <message>
        <source>Camera settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFileListDialog</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFilePropertiesDialog</name>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFormatPropertyDialog</name>
    <message>
        <source>Picture size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 × %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Size and frame rate:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMediaLibrary</name>
    <message>
        <source>The thumbnails of %1 cannot be drawn: no thread could be started for them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not moved to the trash from %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The interrupted recording %1 in %2 could not be recovered: it cannot be read as a recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The interrupted recording %1 in %2 could not be renamed: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An interrupted recording was recovered as %1 (%2 seconds) in %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move this file to the trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move these %1 files to the trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the trash folder %1 cannot be made: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no free name in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variable rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 frames per second</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Talwick</name>
    <message>
        <source>2D Mode	Ctrl+1</source>
        <translation>2D模式	Ctrl+1</translation>
    </message>
    <message>
        <source>3D Mode	Ctrl+2</source>
        <translation>3D模式	Ctrl+2</translation>
    </message>
    <message>
        <source>Web Mode	Ctrl+3</source>
        <translation>网页模式	Ctrl+3</translation>
    </message>
    <message>
        <source>About Talwick...	F1</source>
        <translation>关于 Talwick...	F1</translation>
    </message>
    <message>
        <source>Colour Pair	P</source>
        <translation>配色	P</translation>
    </message>
    <message>
        <source>Reading Line	L</source>
        <translation>阅读线	L</translation>
    </message>
    <message>
        <source>Reading Strip	B</source>
        <translation>阅读条	B</translation>
    </message>
    <message>
        <source>Turn a Quarter Clockwise	O</source>
        <translation>顺时针旋转90度	O</translation>
    </message>
    <message>
        <source>Mirror	M</source>
        <translation>镜像	M</translation>
    </message>
    <message>
        <source>Camera Settings...	K</source>
        <translation>摄像头设置...	K</translation>
    </message>
    <message>
        <source>Talwick Version %1</source>
        <translation>Talwick 版本 %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captured files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>2D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShowVideo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StopVideo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution Setting</source>
        <translation>分辨率设置</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D Mode</source>
        <translation>3D模式</translation>
    </message>
    <message>
        <source>Left/Right Eye Exchange</source>
        <translation>左右眼交换</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>About Talwick</source>
        <translation>关于 Talwick</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour pair: red/cyan</source>
        <translation>偏色-红青</translation>
    </message>
    <message>
        <source>Colour pair: red/blue</source>
        <translation>偏色-红蓝</translation>
    </message>
    <message>
        <source>Colour pair: red/green</source>
        <translation>偏色-红绿</translation>
    </message>
    <message>
        <source>Colour pair: green/magenta</source>
        <translation>偏色-绿品红</translation>
    </message>
    <message>
        <source>Colour pair: yellow/blue</source>
        <translation>偏色-黄蓝</translation>
    </message>
    <message>
        <source>Polarised</source>
        <translation>偏振模式</translation>
    </message>
    <message>
        <source>Open(&amp;O)</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Copy(&amp;C)	Ctrl+C</source>
        <translation>复制(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>Cut(&amp;V)	Ctrl+X</source>
        <translation>剪切(&amp;V)	Ctrl+X</translation>
    </message>
    <message>
        <source>Delete(&amp;D)		Del</source>
        <translation>删除(&amp;D)		Del</translation>
    </message>
    <message>
        <source>Check All(&amp;A)	Ctrl+A</source>
        <translation>全选(&amp;A)	Ctrl+A</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Refresh	F5</source>
        <translation>刷新	F5</translation>
    </message>
    <message>
        <source>Properties(R)</source>
        <translation>属性(R)</translation>
    </message>
    <message>
        <source>Device Selection</source>
        <translation>设备选择</translation>
    </message>
    <message>
        <source>3D Mode Selection</source>
        <translation>3D模式选择</translation>
    </message>
    <message>
        <source>Right-Click Menu</source>
        <translation>右键功能</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>摄像头设置</translation>
    </message>
    <message>
        <source>Zoom to Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反色</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>无设备</translation>
    </message>
    <message>
        <source>The camera did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture stopped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no picture reached the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the end of the recording did not reach the file in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the camera was closed or changed while its formats were shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the video or sound encoder is not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 failed: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frozen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>creating the picture&apos;s pipeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opening the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>building the picture&apos;s chain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>creating the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>placing the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starting the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>freezing the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changing the camera&apos;s format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera %1 has no settings to change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera settings: no camera is in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot not saved in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera not switched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full-screen controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talwick full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <translation>缩放 %1×</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>反色</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Invert on, for black and white</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a plain http address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The banner list %1 could not be fetched: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web pages cannot be shown: the web engine module %1 could not be loaded (%2). Reinstall Talwick.</source>
        <translation>无法显示网页：网页引擎模块 %1 无法加载（%2）。请重新安装 Talwick。</translation>
    </message>
    <message>
        <source>The banner page %1 was refused: it is not a web address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The banner page %1 could not be fetched: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offer a virtual document camera, stereo camera and microphone after the real devices, to try the program without a camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnifier for USB document and stereo cameras: the live page enlarged, in high contrast, frozen, saved as pictures and recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2D Mode</source>
        <translation>2D模式</translation>
    </message>
    <message>
        <source>the ASF muxer or file sink is not installed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
