import { invokeShell } from "./desktop-bridge";

/** Argument of `send_chat_notification`. */
export interface ChatNotificationRequest {
  title: string;
  body: string;
  route: string;
  identifier: string;
  threadId: string;
}

export type NotificationPermissionAnswer = "granted" | "denied" | "unsupported" | (string & {});

/** The shell's own commands: what each takes and answers. */
export interface NativeCommands {
  set_dock_badge: { args: { label: string | null }; answer: null };
  set_nav_enabled: { args: { back: boolean; forward: boolean }; answer: null };
  open_native_url: { args: { url: string }; answer: boolean };
  reveal_in_file_manager: { args: { path: string }; answer: boolean };
  remove_delivered_notifications: { args: { identifiers: string[] }; answer: null };
  send_chat_notification: { args: ChatNotificationRequest; answer: boolean };
  set_titlebar_color: { args: { r: number; g: number; b: number; dark: boolean }; answer: null };
  play_notification_sound: { args: undefined; answer: boolean };
  get_idle_seconds: { args: undefined; answer: number };
  notification_permission_status: { args: undefined; answer: NotificationPermissionAnswer };
  request_native_notification_permission: { args: undefined; answer: boolean };
}

export type NativeCommandName = keyof NativeCommands;

type ArgsOf<K extends NativeCommandName> = NativeCommands[K]["args"] extends undefined
  ? []
  : [NativeCommands[K]["args"]];

/** A native command, typed by its name. */
export function invokeNative<K extends NativeCommandName>(
  cmd: K,
  ...args: ArgsOf<K>
): Promise<NativeCommands[K]["answer"]> {
  return invokeShell<NativeCommands[K]["answer"]>(cmd, args[0] as Record<string, unknown> | undefined);
}
