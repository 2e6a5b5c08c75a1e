import { LinkEditor } from "../links/link-tools";

/** The floating pieces of an editable editor: the link editor, the block menu and the text toolbar. */
export function EditorTools() {
  return <LinkEditor />;
}
