// The chat composer. The message view answers through `replyInComposer`; the
// timeline hands dropped files over with `dropIntoComposer` and lends its edit
// shortcuts (Arrow Up, Arrow Down) with `provideEditShortcuts`.
export { ChatComposer } from "./ChatComposer";
export type { ChatComposerProps } from "./ChatComposer";
export { replyInComposer, dropIntoComposer, focusComposer, provideEditShortcuts } from "./composer-requests";
export { registerScheduleDialog } from "./schedule-entry";
export type { ScheduleDialogProps, ScheduleEntry } from "./schedule-entry";
