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
    <name>CDialogWeb</name>
    <message>
        <source>The web page %1 is not shown. %2</source>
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
    <name>CKeyGuide</name>
    <message>
        <source>The key guide %1 could not be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMediaLibrary</name>
    <message>
        <source>Not moved to the trash from %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPageRecognition</name>
    <message>
        <source>There is no picture to read.</source>
        <translation>没有可以识别的图片。</translation>
    </message>
    <message>
        <source>No text recognition data in %1: install the package %2.</source>
        <translation>%1 中没有文字识别数据：请安装软件包 %2。</translation>
    </message>
</context>
<context>
    <name>CSpeechPlayer</name>
    <message>
        <source>The sound output &quot;%1&quot; could not be made: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech cannot be played: GStreamer&apos;s appsrc, audioconvert or audioresample is missing (gstreamer1.0-plugins-base)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech cannot be played: the sound output &quot;%1&quot; takes no audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech could not be played through &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no sound device was found</source>
        <translation>未找到声音设备</translation>
    </message>
    <message>
        <source>No sound device could be opened for speech (%1); the words are shown without sound</source>
        <translation>无法打开声音设备朗读（%1）；只显示朗读的词，没有声音</translation>
    </message>
</context>
<context>
    <name>CSpeechSynthesizer</name>
    <message>
        <source>The speech engine eSpeak NG could not start: its voice data was not found (is espeak-ng-data installed?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The speech engine eSpeak NG could not speak the text (error %1)</source>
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
    <message>
        <source>Print the text recognised in the picture FILE and quit, without opening a window.</source>
        <translation>打印在图片文件 FILE 中识别出的文字后退出，不打开窗口。</translation>
    </message>
    <message>
        <source>The banner %1 is not shown. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause or Go On Reading	T</source>
        <translation>暂停或继续朗读	T</translation>
    </message>
    <message>
        <source>Read the Page Aloud	T</source>
        <translation>朗读页面	T</translation>
    </message>
    <message>
        <source>Text Read Aloud	Ctrl+T</source>
        <translation>朗读的文字	Ctrl+T</translation>
    </message>
    <message>
        <source>Voicing	V</source>
        <translation>语音提示	V</translation>
    </message>
    <message>
        <source>Save the Text with Snapshots</source>
        <translation>截图时保存文字</translation>
    </message>
    <message>
        <source>Cannot read the picture %1: %2</source>
        <translation>无法读取图片 %1：%2</translation>
    </message>
    <message>
        <source>Cannot recognise the text of %1: %2</source>
        <translation>无法识别 %1 的文字：%2</translation>
    </message>
    <message>
        <source>The camera %1 did not take back its settings: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture cannot be turned: the turn stage did not fit the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black on white</source>
        <translation>白底黑字</translation>
    </message>
    <message>
        <source>White on black</source>
        <translation>黑底白字</translation>
    </message>
    <message>
        <source>Yellow on black</source>
        <translation>黑底黄字</translation>
    </message>
    <message>
        <source>Black on yellow</source>
        <translation>黄底黑字</translation>
    </message>
    <message>
        <source>Yellow on blue</source>
        <translation>蓝底黄字</translation>
    </message>
    <message>
        <source>White on blue</source>
        <translation>蓝底白字</translation>
    </message>
    <message>
        <source>Green on black</source>
        <translation>黑底绿字</translation>
    </message>
    <message>
        <source>Black on green</source>
        <translation>绿底黑字</translation>
    </message>
    <message>
        <source>Amber on black</source>
        <translation>黑底琥珀色字</translation>
    </message>
    <message>
        <source>White on red</source>
        <translation>红底白字</translation>
    </message>
    <message>
        <source>Zoom in to move over the page</source>
        <translation>请先放大再移动页面</translation>
    </message>
    <message>
        <source>Edge of the page</source>
        <translation>已到页面边缘</translation>
    </message>
    <message>
        <source>Centre of the page</source>
        <translation>页面中央</translation>
    </message>
    <message>
        <source>Switch on the reading line (L) or strip (B) first</source>
        <translation>请先打开阅读线（L）或阅读条（B）</translation>
    </message>
    <message>
        <source>Reading strip %1% high</source>
        <translation>阅读条高度 %1%</translation>
    </message>
    <message>
        <source>Switch on the reading strip (B) first</source>
        <translation>请先打开阅读条（B）</translation>
    </message>
    <message>
        <source>Reading line on</source>
        <translation>阅读线已打开</translation>
    </message>
    <message>
        <source>Reading line off</source>
        <translation>阅读线已关闭</translation>
    </message>
    <message>
        <source>Reading strip on</source>
        <translation>阅读条已打开</translation>
    </message>
    <message>
        <source>Reading strip off</source>
        <translation>阅读条已关闭</translation>
    </message>
    <message>
        <source>The turned picture does not run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not turned: the picture cannot change its shape while it is recorded</source>
        <translation>未旋转：录像时画面不能改变形状</translation>
    </message>
    <message>
        <source>Upright</source>
        <translation>正向</translation>
    </message>
    <message>
        <source>Turned a quarter clockwise</source>
        <translation>顺时针旋转90度</translation>
    </message>
    <message>
        <source>Turned upside down</source>
        <translation>旋转180度</translation>
    </message>
    <message>
        <source>Turned a quarter anticlockwise</source>
        <translation>逆时针旋转90度</translation>
    </message>
    <message>
        <source>Mirror on</source>
        <translation>镜像已打开</translation>
    </message>
    <message>
        <source>Mirror off</source>
        <translation>镜像已关闭</translation>
    </message>
    <message>
        <source>The page cannot be read: %1</source>
        <translation>无法识别页面：%1</translation>
    </message>
    <message>
        <source>Speaking %1 words a minute</source>
        <translation>朗读速度每分钟 %1 词</translation>
    </message>
    <message>
        <source>Nothing to read: no picture yet</source>
        <translation>没有可朗读的内容：还没有画面</translation>
    </message>
    <message>
        <source>Reading the page</source>
        <translation>正在朗读页面</translation>
    </message>
    <message>
        <source>Reading stopped</source>
        <translation>朗读已停止</translation>
    </message>
    <message>
        <source>Voicing on</source>
        <translation>语音提示已打开</translation>
    </message>
    <message>
        <source>Voicing off</source>
        <translation>语音提示已关闭</translation>
    </message>
    <message>
        <source>Snapshots are saved with their text</source>
        <translation>截图将同时保存文字</translation>
    </message>
    <message>
        <source>Snapshots are saved without their text</source>
        <translation>截图不再保存文字</translation>
    </message>
    <message>
        <source>No text found on the page</source>
        <translation>页面上没有找到文字</translation>
    </message>
    <message>
        <source>Reading paused</source>
        <translation>朗读已暂停</translation>
    </message>
    <message>
        <source>Reading on</source>
        <translation>继续朗读</translation>
    </message>
    <message>
        <source>Text read aloud</source>
        <translation>朗读的文字</translation>
    </message>
    <message>
        <source>No text found on the snapshot</source>
        <translation>截图上没有找到文字</translation>
    </message>
    <message>
        <source>Text saved as %1</source>
        <translation>文字已保存为 %1</translation>
    </message>
    <message>
        <source>Text of the snapshot not saved as %1: %2</source>
        <translation>截图的文字未能保存为 %1：%2</translation>
    </message>
    <message>
        <source>Read Aloud</source>
        <translation>朗读</translation>
    </message>
    <message>
        <source>the file could not be replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your picture settings were not saved to %1: %2</source>
        <translation>画面设置未能保存到 %1：%2</translation>
    </message>
    <message>
        <source>Web pages cannot be shown: the web engine does not run as the administrator (root) with its sandbox on. Start Talwick as a normal user.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
