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
export { editorKit } from "./kit/editor-kit";
export { staticEditorKit } from "./kit/static-editor-kit";
export { EditorContainer } from "./EditorContainer";
export { EditorContent } from "./EditorContent";
export type { EditorVariant } from "./EditorContent";
export { EditorContextProvider, useEditorContext } from "./editor-context";
export type { EditorContextValue } from "./editor-context";
export { RichTextEditor } from "./RichTextEditor";
export type { RichTextEditorProps } from "./RichTextEditor";
export { RichTextView } from "./RichTextView";
export { useMentionableUsers, getMentionableUsers, mentionableUsersKey } from "./mentionable-users";
export type { MentionableUser } from "./mentionable-users";
export { fetchLinkPreview } from "./link-preview";
export type { LinkPreviewData } from "./link-preview";
