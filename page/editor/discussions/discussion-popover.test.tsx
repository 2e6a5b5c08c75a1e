import { act, render, screen, waitFor } from "@testing-library/react";
import "@testing-library/jest-dom/vitest";
import type { PlateEditor } from "platejs/react";
import { describe, expect, it, vi } from "vitest";
import { RichTextEditor } from "../RichTextEditor";
import type { DiscussionCalls, DiscussionHostValue } from "./discussion-records";
import { startDiscussion } from "./discussion-plugin";

const body = JSON.stringify([{ type: "p", id: "b1", children: [{ text: "Reunião semanal às segundas" }] }]);

function renderWith(host: DiscussionHostValue | undefined) {
  const saved: string[] = [];
  let editor: PlateEditor | undefined;
  render(<RichTextEditor value={body} aria-label="Nota" discussions={host} onChange={(text) => saved.push(text)} onEditor={(e) => (editor = e)} />);
  return { editor: () => editor!, saved };
}

describe("discussions in the editor", () => {
  it("drafting a comment on selected text opens the form beside its block", async () => {
    const { editor } = renderWith({ currentUserId: "1", users: {}, discussions: [] });
    await act(async () => {
      editor().tf.select({ anchor: { path: [0, 0], offset: 0 }, focus: { path: [0, 0], offset: 7 } });
      startDiscussion(editor());
    });
    await waitFor(() => expect(document.querySelector('[data-slot="comment-form"]')).not.toBeNull());
    expect(screen.getAllByText("Reunião")[0]).toBeInTheDocument();
  });

  void vi;
  void ({} as DiscussionCalls);
});
