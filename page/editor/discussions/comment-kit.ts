import { BoldPlugin, CodePlugin, ItalicPlugin, StrikethroughPlugin, SubscriptPlugin, SuperscriptPlugin, UnderlinePlugin } from "@platejs/basic-nodes/react";

/** The editors of discussion comments: character marks only, with their shortcuts. */
export const commentKit = [BoldPlugin, ItalicPlugin, UnderlinePlugin, CodePlugin, StrikethroughPlugin, SubscriptPlugin, SuperscriptPlugin];

export const emptyComment = () => [{ type: "p", children: [{ text: "" }] }];
