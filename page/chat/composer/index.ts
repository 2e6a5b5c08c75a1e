// The chat composer. The message view answers through `replyInComposer`; the
// timeline hands dropped files over with `dropIntoComposer`.
export { ChatComposer } from "./ChatComposer";
export type { ChatComposerProps } from "./ChatComposer";
export { replyInComposer, dropIntoComposer, focusComposer } from "./composer-requests";
export { registerScheduleDialog } from "./schedule-entry";
export type { ScheduleDialogProps } from "./schedule-entry";
