// The desktop bridge and downloads: the page's side of every shell call.
import { lazy } from "react";
import { LinkInterceptor } from "./link-interceptor";
import { DeepLinkListener } from "./deep-link-listener";
import type { Feature } from "../core/boot/feature";

export {
  SHELL_BRIDGE_GLOBAL,
  SHELL_MARKER_GLOBAL,
  hasShellBridge,
  invokeShell,
  invokeShellQuietly,
  isDesktop,
  listenShell,
  shellBridge,
} from "./desktop-bridge";
export type { ShellArgs, ShellBridge, ShellEventMessage, Unlisten } from "./desktop-bridge";
export { invokeNative } from "./native-commands";
export { cleanFileName } from "./download-names";
export type { ChatNotificationRequest, NativeCommandName, NativeCommands } from "./native-commands";
export {
  getIdleSeconds,
  notificationPermissionStatus,
  playNotificationSound,
  removeDeliveredNotifications,
  requestNativeNotificationPermission,
  sendChatNotification,
  setDockBadge,
} from "./shell-commands";
export { toInAppPath as inAppPath } from "../core/links";
export { toApplicationUrl } from "./app-url-schemes";
export { openExternal } from "./open-external";
export { isOpenableUrl } from "./openable-url";
export { installWindowOpenReplacement } from "./window-open";
export { LinkInterceptor } from "./link-interceptor";
export { DEEP_LINK_EVENT, bringWindowForward, deepLinkPath, takePendingDeepLink } from "./deep-links";
export { DeepLinkListener } from "./deep-link-listener";
export { TitleBarColorSync, syncTitleBarColor } from "./title-bar-color";
export { TITLEBAR_ACTION_EVENT, TITLEBAR_DRAG_REGION, useTitleBarBridge } from "./title-bar-bridge";
export type { TitleBarAction } from "./title-bar-bridge";
export { APP_STORE_FILE, getAppSetting, getInstallId, setAppSetting } from "./settings-store";
export type { AppSettingKey, AppSettings } from "./settings-store";
export {
  downloadFile,
  downloadFileBrowser,
  downloadFileDesktop,
  downloadUrlWithToast,
  downloadWithToast,
  getDownloadFolder,
  revealDownloadedFile,
  setDownloadFolder,
} from "./downloads";
export type { DownloadResult } from "./downloads";
// The settings tab loads with the settings screen, not with the entry.
export const DownloadsTab = lazy(() => import("./DownloadsTab").then((m) => ({ default: m.DownloadsTab })));
// The update's pill and the sign-in page's dialog load only inside the shell, with the updater's state.
export const UpdatePill = lazy(() => import("./update/UpdatePill").then((m) => ({ default: m.UpdatePill })));
export const DesktopUpdateDialog = lazy(() => import("./update/DesktopUpdateDialog").then((m) => ({ default: m.DesktopUpdateDialog })));
export { acceptToExtensions, typeOfFileName, useNativeFilePicker } from "./file-picker";
export type { NativeFilePicker, NativeFilePickerOptions } from "./file-picker";
export { shellOpen } from "./shell-files";

export const desktopBridgeFeature: Feature = {
  name: "desktop-bridge",
  providers: [
    { slot: "link-interceptor", sibling: LinkInterceptor },
    { slot: "deep-link-listener", sibling: DeepLinkListener },
  ],
};
