import { lazyPart } from "../core/boot/lazy-named";
// The rich-text editor shared by notes, card descriptions and discussions:
// the stored document, the editable and read-only kits, the hosts' pieces
// and the two service calls other features use too.
export {
  emptyRichTextDocument,
  parseRichText,
  parseDraftRichText,
  serializeRichText,
  hasRichText,
  hasCardDescription,
  extractMentions,
} from "./rich-text";
export type { RichTextDocument, RichTextElement, RichTextLeaf, RichTextNode, MentionEntry, GroupMention } from "./rich-text";
export const EditorContainer = lazyPart(() => import("./EditorContainer"), "EditorContainer");
export const EditorContent = lazyPart(() => import("./EditorContent"), "EditorContent");
export type { EditorVariant } from "./EditorContent";
export type { EditorContextValue } from "./editor-context";
export type { DiscussionCalls, DiscussionHostValue, DiscussionUser, Thread, ThreadComment } from "./discussions/discussion-records";
export const RichTextEditor = lazyPart(() => import("./RichTextEditor"), "RichTextEditor");
export type { RichTextEditorProps } from "./RichTextEditor";
export const RichTextView = lazyPart(() => import("./RichTextView"), "RichTextView");
export { RichTextPreview } from "./RichTextPreview";
export { useBoldShortcut } from "./use-bold-shortcut";
export { useMentionableUsers, getMentionableUsers, mentionableUsersKey } from "./mentionable-users";
export type { MentionableUser } from "./mentionable-users";
export { fetchLinkPreview } from "./link-preview";
export { ensureHttps, extractUrl, extractUrlFromHtml } from "./kit/links/extract-url";
export { insertPreviewAtTop } from "./kit/links/use-link-preview-auto-insert";
export type { LinkPreviewData } from "./link-preview";
