#!/usr/bin/env python3
# Writes the demo's main screen (Assets/Demo/Scenes/Main.scene) as scene data, on one line (edit
# this script, not the scene):
#   python3 examples/demo/tools/make_main_screen.py > examples/demo/Assets/Demo/Scenes/Main.scene
# The screen holds the host's main screen components (MainAppScrips with DataCashMgr), its eight
# panels and two pop-ups, the login helpers, and the interface widgets (radar chart, page view,
# grid sizer, grey-out, pulse, blinking fill, localised title, screenshot key). Buttons call the
# components' operations through ScreenButton.
import sys
import json
ROOT = "MainCanvas"
def rt(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=None, amax=None):
    f = {"anchorMin": list(anchor), "anchorMax": list(amax or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}
def fill():
    return {"type": "RectTransform", "fields": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}}
def text(s, size=22, align="MiddleCenter", color=None, key=None):
    f = {"text": s, "fontSize": size, "alignment": align, "raycastTarget": False}
    if color: f["color"] = color
    return {"type": "Text", "fields": f}
def image(color, ray=True):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": ray}}
def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if not active: o["active"] = False
    if children: o["children"] = children
    return o
def label(name, s, pos=(0,0), size=(200,30), fs=20, anchor=(0.5,0.5), align="MiddleCenter", color=None):
    return obj(name, [rt(anchor, pos, size), text(s, fs, align, color)])
MAIN = ROOT + "/Main"
def button(name, caption, target, comp, op, pos, size=(110,44), anchor=(0.5,0.5), color=(0.25,0.35,0.55,1)):
    return obj(name, [rt(anchor, pos, size), image(list(color)), {"type": "Button"},
                      {"type": "ScreenButton", "fields": {"target": target, "component": comp, "operation": op}}],
               [obj("Label", [fill(), text(caption, 20)])])
def panel(name, title, comps, children, closeOp, closeTarget=MAIN, closeComp="MainAppScrips"):
    kids = [label("Title", title, (0, 215), (400, 40), 28)] + children + [
        button("Close", "关闭", closeTarget, closeComp, closeOp, (350, 215), (80, 40), color=(0.55,0.2,0.2,1))]
    return obj(name, [rt((0.5,0.5), (0,0), (820, 500)), image([0.12,0.14,0.2,0.96])] + comps, kids)
def card_list(path_prefix, n, texts, with_button, size=(190, 110), cols=4):
    cards = []
    for i in range(1, n+1):
        c, r = (i-1) % cols, (i-1) // cols
        kids = []
        for j, t in enumerate(texts):
            kids.append(label(t, "", (0, 36 - 22*j), (180, 22), 15))
        if with_button:
            kids.append(obj("Button", [rt((0.5,0.5), (60, -40), (60, 24)), image([0.3,0.5,0.3,1]), {"type": "Button"}],
                            [obj("Label", [fill(), text("前往", 14)])]))
        cards.append(obj("Ima%d" % i, [rt((0,1), (105 + c*200, -60 - r*120), size), image([0.2,0.24,0.32,1], False)], kids))
    content = obj("Content", [rt((0,1), (0,0), (800, 120*((n+cols-1)//cols)), pivot=(0,1))], cards)
    viewport = obj("Viewport", [fill()], [content])
    scroll = obj("ScrollView", [rt((0.5,0.5), (0,-20), (800, 400)), {"type": "ScrollRect", "fields": {"content": "%s/List/ScrollView/Viewport/Content" % path_prefix, "horizontal": False}}], [viewport])
    return obj("List", [fill()], [scroll])

P = MAIN + "/Panels"
panels = []
# market
panels.append(panel("ShiChang", "市场", [{"type": "ShiChang", "fields": {"ggAlyeMsg": P + "/ShiChang/Notice"}}],
    [button("Buy", "购买", P + "/ShiChang", "ShiChang", "GoMarketButtin", (0, 0), (160, 60)),
     obj("Notice", [rt((0.5,0.5), (0,-120), (500, 80)), image([0.3,0.2,0.1,1])],
         [label("Text", "市场暂未开放，敬请期待。", (0,0), (480, 40), 22),
          button("Ok", "确定", P + "/ShiChang", "ShiChang", "HidesMarketButtin", (200, 0), (70, 36))])],
    "SetShiChangsVisbleFalse"))
# bag
bag_cell = obj("Cell", [rt((0.5,0.5), (0,0), (230, 240)), image([0.22,0.26,0.34,1], False)],
               [label("Text1", "", (0, 40), (220, 30), 20), label("Text2", "", (0, -20), (220, 30), 18)], active=False)
panels.append(panel("BeiBao", "背包",
    [{"type": "BeiBao", "fields": {"mItemNode": P + "/BeiBao/Cell", "mparentItemNode": P + "/BeiBao/Grid/Content", "mAlterNode": P + "/BeiBao/Notice"}}],
    [bag_cell,
     obj("Grid", [rt((0.5,0.5), (0,-20), (1030, 400)), {"type": "ScrollRect", "fields": {"content": P + "/BeiBao/Grid/Content", "horizontal": False}},
                  {"type": "PageViewAutoSize", "fields": {"content": P + "/BeiBao/Grid/Content", "accountx": 4, "accouny": 2, "dewidth": 230, "deHeight": 240, "offsetX": 28, "offsetY": 30}}],
         [obj("Content", [rt((0.5,1), (0,0), (1030, 510), pivot=(0.5,1))])]),
     button("Market", "去市场", P + "/BeiBao", "BeiBao", "GoMarketButtin", (300, -215), (110, 40)),
     obj("Notice", [rt((0.5,0.5), (0,0), (400, 80)), image([0.3,0.2,0.1,1])],
         [label("Text", "请前往市场购买。", (0,0), (380, 40), 22),
          button("Ok", "确定", P + "/BeiBao", "BeiBao", "HidesMarketButtin", (160, 0), (70, 36))])],
    "SetBeiBaoVisbleFalse"))
# ranking
row = obj("Row", [rt((0.5,1), (0,-92), (760, 50), pivot=(0.5,0.5)), image([0.2,0.24,0.32,1], False)],
          [label("Text%d" % (i+1), "", (-300 + 150*i, 0), (140, 40), 18) for i in range(5)], active=False)
panels.append(panel("BangDan", "排行榜",
    [{"type": "BangDan", "fields": {"mItemNode": P + "/BangDan/Row", "mparentItemNode": P + "/BangDan/Rows/Viewport/Content", "mAltersNode": P + "/BangDan/Notice"}}],
    [row,
     obj("Rows", [rt((0.5,0.5), (0,-20), (780, 400)), {"type": "ScrollRect", "fields": {"content": P + "/BangDan/Rows/Viewport/Content", "horizontal": False}}],
         [obj("Viewport", [fill()], [obj("Content", [rt((0.5,1), (0,0), (780, 2900), pivot=(0.5,1))])])]),
     button("Refresh", "刷新", P + "/BangDan", "BangDan", "InitLogicsAll", (-300, 215), (90, 40)),
     button("Rules", "规则", P + "/BangDan", "BangDan", "ShowAlterMsg", (-190, 215), (90, 40)),
     obj("Notice", [rt((0.5,0.5), (0,0), (400, 80)), image([0.3,0.2,0.1,1])],
         [label("Text", "每日零点刷新排行。", (0,0), (380, 40), 22),
          button("Ok", "确定", P + "/BangDan", "BangDan", "HideAlterMsg", (160, 0), (70, 36))])],
    "SetBangDanVisbleFalse"))
# activities
reward = obj("Reward", [rt((0.5,0.5), (0,0), (500, 120)), image([0.35,0.25,0.1,1])],
             [label("Text", "", (0, 10), (480, 40), 22),
              button("Ok", "确定", P + "/HuoDong", "HuoDongScripts", "SetFalseActionhanmdler", (0, -40), (80, 36))])
panels.append(panel("HuoDong", "活动",
    [{"type": "HuoDongScripts", "fields": {"battleObers": P + "/HuoDong/Reward", "huodongText": P + "/HuoDong/Reward/Text"}}],
    [card_list(P + "/HuoDong", 5, ["Text1", "Text2", "Text3", "Text4"], True), reward], "SetHuoDongVisbleFalse"))
# achievements
panels.append(panel("ChengJiu", "成就", [{"type": "ChengJiu"}],
    [card_list(P + "/ChengJiu", 11, ["Text1", "Text2", "Text3"], False)], "SetChengJiuVisbleFalse"))
# skills and equipment: static panels
panels.append(panel("GongFa", "功法", [], [label("Text", "修炼功法，提升境界。", (0, 0), (600, 40), 24)], "SetGongFaVisbleFalse"))
panels.append(panel("ZhuangBei", "装备", [], [label("Text", "穿戴装备，增强战力。", (0, 0), (600, 40), 24)], "SetZhuangBeiVisbleFalse"))
# battle stages
exitnode = obj("Result", [rt((0.5,0.5), (0,0), (420, 260)), image([0.3,0.15,0.15,1])],
               [label("Text1", "", (0, 90), (400, 30), 22), label("Te1", "", (0, 50), (400, 30), 26),
                label("Text2", "", (0, 10), (400, 30), 18), label("Text3", "", (0, -25), (400, 30), 18),
                label("Text4", "", (0, -60), (400, 30), 18),
                button("Ok", "确定", P + "/Battle", "BattleCard", "Hidebatlle_ExitNode", (0, -105), (80, 36))])
panels.append(panel("Battle", "历练关卡", [{"type": "BattleCard", "fields": {"batlle_ExitNode": P + "/Battle/Result"}}],
    [card_list(P + "/Battle", 8, ["Text1", "Text2", "Text3", "Text4"], True), exitnode], "SetApBattleNodeVisbleFalse"))
# pop-ups
def popup(name, title, body, op):
    return obj(name, [rt((0.5,0.5), (0,0), (460, 220)), image([0.18,0.2,0.3,0.98])],
               [label("Title", title, (0, 70), (400, 40), 28), label("Text", body, (0, 10), (420, 40), 20),
                button("Close", "关闭", MAIN, "MainAppScrips", op, (0, -70), (90, 40), color=(0.55,0.2,0.2,1))])
panels.append(popup("AddSpeed", "加速", "使用加速符，修炼速度翻倍。", "SetAppAddSpeedNodeVisbleFalse"))
panels.append(popup("LevelUp", "升级", "恭喜你，境界提升！", "SetAppLevelUpNodeVisbleFalse"))

# the main bar: currency labels, buttons, widgets
buttons = [("ShiChangButton", "市场", "SetShiChangTrue"), ("BeiBaoButton", "背包", "SetBeiBaoTrue"),
           ("BangDanButton", "排行", "SetBangDanTrue"), ("HuoDongButton", "活动", "SetHuoDongTrue"),
           ("ChengJiuButton", "成就", "SetChengJiuTrue"), ("GongFaButton", "功法", "SetGongFaTrue"),
           ("ZhuangBeiButton", "装备", "SetZhuangBeiTrue"), ("BattleButton", "关卡", "SetBattleNodeVisbleTrue"),
           ("AddSpeedButton", "加速", "SetAppAddSpeedNodeVisbleTrue"), ("LevelUpButton", "升级", "SetAppLevelUpNodeVisbleTrue")]
bar = []
for i, (n, cap, op) in enumerate(buttons):
    b = button(n, cap, MAIN, "MainAppScrips", op, (-70, -110 - 52*i), (110, 44), anchor=(1,1))
    if n == "HuoDongButton":
        b["components"].append({"type": "ScaleAction", "fields": {"scale": [1.1, 1.1, 1.1], "moveTime": 0.9}})
        b["children"].append(obj("Dot", [rt((1,1), (-6,-6), (14,14)), image([1,0,0,1], False), {"type": "ScaleFillColors"}]))
    if n == "GongFaButton":
        b["components"].append({"type": "GrayCCGroupMgr", "fields": {"Gray": True}})
        b["children"][0]["components"][1]["fields"]["color"] = [1, 0.85, 0.2, 1]
        b["components"][1]["fields"]["color"] = [0.2, 0.6, 0.3, 1]
    bar.append(b)
top = obj("Coins", [rt((1,1), (-255, -30), (300, 50)), image([0.1,0.1,0.15,0.85], False)], [
    label("YuanBaoIcon", "元宝", (-115, 0), (60, 40), 22, color=[1, 0.85, 0.3, 1]),
    label("YuanBao", "", (-60, 0), (60, 40), 22),
    label("TongQianIcon", "铜钱", (5, 0), (60, 40), 22, color=[0.9, 0.7, 0.5, 1]),
    label("TongQian", "", (85, 0), (130, 40), 22)])
radar = obj("Radar", [rt((0,1), (150, -150), (220, 220)),
                      {"type": "RadarMapClient", "fields": {"raycastTarget": False, "radius": 100, "bglineColor": [0.85, 0.85, 0.9, 1],
                                                             "datelineColor": [0.1, 0.45, 1, 1], "datas": [[800, 600, 900, 500, 700]]}}],
            [label("Caption", "属性", (0, -125), (120, 30), 20)])
title = obj("Title", [rt((0.5,1), (0, -30), (300, 50)), text("Main", 30), {"type": "LocalizeTextMgr", "fields": {"UIKey": "main.title"}}])
pages = []
page_colors = [[0.45,0.25,0.55,1], [0.25,0.45,0.55,1], [0.55,0.4,0.2,1]]
page_words = ["每日签到", "限时活动", "新服开启"]
for i in range(3):
    pages.append(obj("Page%d" % (i+1), [rt((0,0.5), (150 + 300*i, 0), (300, 90)), image(page_colors[i], False)],
                     [label("Text", page_words[i], (0,0), (280, 40), 26)]))
banner = obj("Banner", [rt((0.5,1), (0, -110), (300, 90)),
                        {"type": "ScrollRect", "fields": {"content": MAIN + "/Banner/Content", "vertical": False}},
                        {"type": "PageView", "fields": {"content": MAIN + "/Banner/Content", "smooting": 4, "sensitivity": 0.5}}],
              [obj("Content", [rt((0,0.5), (0,0), (900, 90), pivot=(0,0.5))], pages)])
main = obj("Main", [fill(),
    {"type": "DataCashMgr"},
    {"type": "MainAppScrips", "fields": {
        "m_AppAddSpeedNode": P + "/AddSpeed", "m_AppLevelNode": P + "/LevelUp", "m_BattleNode": P + "/Battle",
        "m_TyanBaoLabel": MAIN + "/Coins/YuanBao", "m_TongLabel": MAIN + "/Coins/TongQian", "dfataCashMgr": MAIN,
        "m_ZhuangBeiNode": P + "/ZhuangBei", "m_GongFaNode": P + "/GongFa", "m_HuoDongNode": P + "/HuoDong",
        "m_ChengJiuNode": P + "/ChengJiu", "m_BangDanNode": P + "/BangDan", "m_BeiBaoNode": P + "/BeiBao",
        "m_ShiChangNode": P + "/ShiChang"}},
    {"type": "PicCaptureCamera"}],
    [title, top, radar, banner] + bar + [obj("Panels", [fill()], panels)])
login = obj("Login", [fill(), {"type": "LoginScrpits1", "fields": {"login_sceneObjecs": ROOT + "/Login/LoginPage", "register_sceneObjecs": ROOT + "/Login/Register", "juqing_sceneObjecs": ROOT + "/Story"}},
                      {"type": "LoginScrpits2", "fields": {"register_sceneObjecs%d" % i: ROOT + "/Login/Register/Page%d" % i for i in range(1,5)}}],
    [obj("LoginPage", [rt((0.5,0.5), (0,0), (400, 240)), image([0.15,0.18,0.28,1])],
         [label("Text", "登录", (0, 70), (300, 40), 28),
          button("Register", "注册", ROOT + "/Login", "LoginScrpits1", "ShowRegisters", (-80, -60), (110, 44)),
          button("Enter", "进入", ROOT + "/Login", "LoginScrpits1", "ShowjuQing", (80, -60), (110, 44))]),
     obj("Register", [rt((0.5,0.5), (0,0), (400, 240)), image([0.18,0.15,0.28,1])],
         [obj("Page%d" % i, [fill()], [label("Text", "注册 %d/4" % i, (0, 40), (300, 40), 26)] +
              ([button("Next", "下一步", ROOT + "/Login", "LoginScrpits2", "showPage%d" % (i+1), (0, -60), (110, 44))] if i < 4 else
               [button("Done", "完成", ROOT + "/Login", "LoginScrpits1", "ClosesRegisters", (0, -60), (110, 44))])) for i in range(1,5)])], active=False)
story = obj("Story", [rt((0.5,0.5), (0,0), (500, 200)), image([0.1,0.1,0.1,1])], [label("Text", "很久很久以前……", (0,0), (460, 40), 26)], active=False)
scene = {"name": "Main", "objects": [
    obj("Shaders", [{"type": "ShaderLibrary", "fields": {"shaders": ["Custom/UI-Gray"]}}]),
    obj(ROOT, [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 10}}], [main, login, story])]}
sys.stdout.write(json.dumps(scene, ensure_ascii=False, separators=(",", ":")) + "\n")
