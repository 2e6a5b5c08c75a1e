import { LinkEditor } from "../links/link-tools";
import { BlockContextMenu } from "./BlockContextMenu";
import { FloatingToolbar } from "./FloatingToolbar";

/** The floating pieces of an editable editor: the link editor, the block menu and the text toolbar. */
export function EditorTools() {
  return (
    <>
      <LinkEditor />
      <BlockContextMenu />
      <FloatingToolbar />
    </>
  );
}
