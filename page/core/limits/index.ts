export { TEXT_LIMITS, type TextLimitField } from "./text-limits";
export { pasteGuard, sayTextLimit, textLimitMessage, lengthAfterPaste } from "./paste-guard";
