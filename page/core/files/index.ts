export { extensionOfName, fileIconKind, fileTypeTextClass, previewKind, type FileIconKind, type PreviewKind } from "./file-types";
export { FileTypeIcon, fileTypeIcon } from "./FileTypeIcon";
