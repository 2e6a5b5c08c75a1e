export { settings, outsideScripts } from "./settings";
export type { PageSettings } from "./settings";
