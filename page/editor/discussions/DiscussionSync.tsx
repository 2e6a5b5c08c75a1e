import { SuggestionPlugin } from "@platejs/suggestion/react";
import { useEditorRef } from "platejs/react";
import { useEffect } from "react";
import type { DiscussionHostValue } from "./discussion-records";
import { DiscussionPlugin } from "./discussion-plugin";

/** Hands the host's people, threads and calls to the editor; a fresh list from the host replaces the shown one. */
export function DiscussionSync({ value }: { value: DiscussionHostValue }) {
  const editor = useEditorRef();
  const { currentUserId, users, discussions, calls } = value;
  useEffect(() => {
    editor.setOption(DiscussionPlugin, "currentUserId", currentUserId);
    // suggestions carry the same id as the comments
    editor.setOption(SuggestionPlugin, "currentUserId", currentUserId);
    editor.setOption(DiscussionPlugin, "users", users);
    editor.setOption(DiscussionPlugin, "calls", calls ?? null);
  }, [editor, currentUserId, users, calls]);
  useEffect(() => {
    editor.setOption(DiscussionPlugin, "discussions", discussions);
  }, [editor, discussions]);
  return null;
}
