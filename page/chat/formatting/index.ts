// The formatting toolbar of the composer and of a message's edit form.
export { FormattingToolbar } from "./FormattingToolbar";
export type { FormattingToolbarProps } from "./FormattingToolbar";
export { useComposerFormatting } from "./useComposerFormatting";
export type { ComposerFormatting } from "./useComposerFormatting";
