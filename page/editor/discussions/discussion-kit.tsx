import { CommentPlugin } from "@platejs/comment/react";
import { SuggestionPlugin } from "@platejs/suggestion/react";
import type { PlateEditor, PlateElementProps } from "platejs/react";
import { BlockDiscussion } from "./BlockDiscussion";
import { ActiveCommentStyle, CommentLeaf } from "./CommentLeaf";
import { DiscussionPlugin, startDiscussion } from "./discussion-plugin";
import { SuggestionLeaf } from "./SuggestionLeaf";

const withThreads = (props: PlateElementProps) => <BlockDiscussion {...props} />;

/** Comment and suggestion marks, the "comment" shortcut and the threads and suggestions beside each top-level block. */
export const discussionKit = [
  CommentPlugin.withComponent(CommentLeaf).configure({
    shortcuts: { startDiscussion: { keys: "mod+shift+m", handler: ({ editor }) => void startDiscussion(editor as PlateEditor) } },
  }),
  SuggestionPlugin.withComponent(SuggestionLeaf),
  // a component of its own, so its hooks never mix with the block's
  DiscussionPlugin.extend({ render: { aboveNodes: ({ path }) => (path.length === 1 ? withThreads : undefined), afterEditable: ActiveCommentStyle } }),
];
