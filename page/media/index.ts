// Media shown full screen, sounds and file tiles: shared by chat, card
// attachments, the grid's file cells, the editor and WhatsApp.
import { lazyPart } from "../core/boot/lazy-named";

export { ChatImageViewer } from "./ChatImageViewer";
export type { ChatImageViewerProps, MediaItem } from "./ChatImageViewer";
export { AudioPlayer } from "./AudioPlayer";
export type { AudioPlayerProps } from "./AudioPlayer";
export { FileAttachmentCard, FileExtensionBadge } from "./FileAttachmentCard";
export type { FileAttachmentCardProps } from "./FileAttachmentCard";
export {
  DEFAULT_FILE_COLOR_SLUG,
  FILE_EXT_COLOR_SLUGS,
  fileBadgeText,
  fileColorSlug,
  fileExtension,
  formatFileSize,
  isPdfDocument,
  tileExtension,
} from "./file-kinds";
export { formatClock } from "./audio-bars";
export { registerPdfRenderer } from "./pdf-renderer-slot";
export type { PdfRendererProps } from "./pdf-renderer-slot";
// The player's elements load with the first video shown.
export const ChatVideoPlayer = lazyPart(() => import("./ChatVideoPlayer"), "ChatVideoPlayer");
export type { ChatVideoPlayerProps } from "./ChatVideoPlayer";
