export { dispatchWindowEvent, onWindowEvent } from "./window-events";
export type { WindowEventName, WindowEvents } from "./window-events";
