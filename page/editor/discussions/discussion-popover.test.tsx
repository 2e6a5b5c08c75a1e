import { act, fireEvent, render, waitFor } from "@testing-library/react";
import "@testing-library/jest-dom/vitest";
import type { PlateEditor } from "platejs/react";
import { describe, expect, it, vi } from "vitest";
import { RichTextEditor } from "../RichTextEditor";
import type { DiscussionCalls, DiscussionHostValue, Thread } from "./discussion-records";
import { DiscussionPlugin, startDiscussion } from "./discussion-plugin";
import { commentOnDraft, deleteComment, replyTo, resolve } from "./thread-actions";

const body = JSON.stringify([{ type: "p", id: "b1", children: [{ text: "Reunião semanal às segundas" }] }]);
const said = (text: string) => [{ type: "p", children: [{ text }] }];

function fakeCalls() {
  return {
    createThread: vi.fn<DiscussionCalls["createThread"]>(async () => "serviceId0000000000001"),
    addComment: vi.fn<DiscussionCalls["addComment"]>(async () => {}),
    editComment: vi.fn<DiscussionCalls["editComment"]>(),
    deleteComment: vi.fn<DiscussionCalls["deleteComment"]>(),
    resolveThread: vi.fn<DiscussionCalls["resolveThread"]>(),
    deleteThread: vi.fn<DiscussionCalls["deleteThread"]>(),
  } satisfies DiscussionCalls;
}

function renderWith(host: DiscussionHostValue) {
  const saved: string[] = [];
  let editor: PlateEditor | undefined;
  render(<RichTextEditor value={body} aria-label="Nota" discussions={host} onChange={(text) => saved.push(text)} onEditor={(e) => (editor = e)} />);
  return { editor: () => editor!, lastSaved: () => saved.at(-1) ?? body };
}

/** Drafts "Reunião" and comments on it; answers the new thread's id. */
async function commentOnFirstWord(editor: PlateEditor, text: string) {
  let id: string | null = null;
  await act(async () => {
    editor.tf.select({ anchor: { path: [0, 0], offset: 0 }, focus: { path: [0, 0], offset: 7 } });
    startDiscussion(editor);
  });
  await waitFor(() => expect(document.querySelector('[data-slot="comment-form"]')).not.toBeNull());
  await act(async () => {
    id = commentOnDraft(editor, said(text));
  });
  return id!;
}

const threads = (editor: PlateEditor): Thread[] => editor.getOption(DiscussionPlugin, "discussions");

describe("discussions in the editor", () => {
  it("a comment on drafted text marks that text with the new thread and saves it in the body", async () => {
    const calls = fakeCalls();
    const { editor, lastSaved } = renderWith({ currentUserId: "7", users: {}, discussions: [], calls });
    const id = await commentOnFirstWord(editor(), "Podemos mudar?");
    expect(id).toMatch(/^[A-Za-z0-9_-]{21}$/);
    expect(JSON.parse(lastSaved())[0].children[0]).toEqual({ text: "Reunião", comment: true, [`comment_${id}`]: true });
    expect(calls.createThread).toHaveBeenCalledWith({ id, contentRich: JSON.stringify(said("Podemos mudar?")), documentContent: "Reunião" });
    // the service's id of the first comment replaces the local one
    await waitFor(() => expect(threads(editor())[0]!.comments[0]).toMatchObject({ id: "serviceId0000000000001" }));
    await waitFor(() => expect(document.querySelector('[data-slot="discussion-entry"]')).toHaveTextContent("Podemos mudar?"));
  });

  it("resolving hides the thread and takes its mark off before the service answers", async () => {
    const calls = fakeCalls();
    const { editor, lastSaved } = renderWith({ currentUserId: "7", users: {}, discussions: [], calls });
    const id = await commentOnFirstWord(editor(), "Ok?");
    await act(async () => resolve(editor(), id));
    expect(calls.resolveThread).toHaveBeenCalledWith(id);
    expect(threads(editor())[0]!.isResolved).toBe(true);
    expect(lastSaved()).not.toContain("comment");
    expect(document.querySelector('[data-slot="comment-mark"]')).toBeNull();
  });

  it("deleting the only comment deletes the thread and its mark; one of two deletes just the comment", async () => {
    const calls = fakeCalls();
    const { editor, lastSaved } = renderWith({ currentUserId: "7", users: {}, discussions: [], calls });
    const id = await commentOnFirstWord(editor(), "Primeiro");
    await act(async () => replyTo(editor(), id, said("Segundo")));
    expect(calls.addComment).toHaveBeenCalledWith(id, { id: expect.stringMatching(/^[A-Za-z0-9_-]{21}$/), contentRich: JSON.stringify(said("Segundo")) });
    const [, second] = threads(editor())[0]!.comments;
    await act(async () => deleteComment(editor(), second!));
    expect(calls.deleteComment).toHaveBeenCalledWith(second!.id);
    expect(calls.deleteThread).not.toHaveBeenCalled();
    await waitFor(() => expect(threads(editor())[0]!.comments[0]!.unconfirmed).toBeFalsy());
    await act(async () => deleteComment(editor(), threads(editor())[0]!.comments[0]!));
    expect(calls.deleteThread).toHaveBeenCalledWith(id);
    expect(threads(editor())).toEqual([]);
    expect(lastSaved()).not.toContain(`comment_${id}`);
  });

  it("outside a note a thread lives in the document only, and its comments may change at once", async () => {
    const { editor, lastSaved } = renderWith({ currentUserId: "7", users: {}, discussions: [] });
    const id = await commentOnFirstWord(editor(), "Só aqui");
    await act(async () => replyTo(editor(), id, said("E aqui")));
    const [first, reply] = threads(editor())[0]!.comments;
    expect([first!.unconfirmed, reply!.unconfirmed]).toEqual([undefined, undefined]);
    expect(lastSaved()).toContain(`comment_${id}`);
  });

  it("a thread whose mark left the document is not shown; a list from the host replaces the shown one", async () => {
    const gone: Thread = { id: "goneThread00000000001", createdAt: new Date(), isResolved: false, userId: "7", comments: [] };
    const { editor } = renderWith({ currentUserId: "7", users: {}, discussions: [gone] });
    await act(async () => {});
    expect(document.querySelector('[data-slot="block-discussion-button"]')).toBeNull();
    expect(threads(editor())).toEqual([gone]);
  });

  it("a clicked suggestion or comment narrows the popover to that one entry; the count shows only while wanted", async () => {
    const thread: Thread = {
      id: "thread00000000000000a",
      createdAt: new Date(1_700_000_000_000),
      isResolved: false,
      userId: "7",
      comments: [{ id: "c1", discussionId: "thread00000000000000a", createdAt: new Date(1_700_000_000_000), isEdited: false, userId: "7", contentRich: said("Mudamos?") }],
    };
    const value = JSON.stringify([
      {
        type: "p",
        id: "b1",
        children: [
          { text: "Reunião", comment: true, [`comment_${thread.id}`]: true },
          { text: " semanal", suggestion: true, suggestion_s1: { id: "s1", type: "insert", userId: "7", createdAt: 1_700_000_100_000 } },
        ],
      },
    ]);
    render(<RichTextEditor value={value} aria-label="Nota" discussions={{ currentUserId: "7", users: {}, discussions: [thread] }} />);
    const button = await waitFor(() => document.querySelector('[data-slot="block-discussion-button"]')!);
    expect(button).toHaveTextContent("2");
    expect(button).toHaveAttribute("data-shown", "false");
    const popover = () => document.querySelector('[data-slot="block-discussion-popover"]');

    // the marked text hovered brings the count out
    fireEvent.mouseEnter(document.querySelector('[data-slot="comment-mark"]')!);
    await waitFor(() => expect(button).toHaveAttribute("data-shown", "true"));
    fireEvent.mouseLeave(document.querySelector('[data-slot="comment-mark"]')!);
    await waitFor(() => expect(button).toHaveAttribute("data-shown", "false"));

    fireEvent.click(document.querySelector('[data-slot="suggestion-mark"]')!);
    await waitFor(() => expect(popover()?.querySelectorAll('[data-slot="suggestion-entry"]')).toHaveLength(1));
    expect(popover()!.querySelector('[data-slot="discussion-entry"]')).toBeNull();
    expect(button).toHaveAttribute("data-shown", "true");

    fireEvent.click(document.querySelector('[data-slot="comment-mark"]')!);
    await waitFor(() => expect(popover()?.querySelectorAll('[data-slot="discussion-entry"]')).toHaveLength(1));
    expect(popover()!.querySelector('[data-slot="suggestion-entry"]')).toBeNull();
  });

  it("a suggestion spanning two blocks is counted beside the first only", async () => {
    const suggested = { suggestion: true, suggestion_s2: { id: "s2", type: "remove", userId: "7", createdAt: 1_700_000_000_000 } };
    const value = JSON.stringify([
      { type: "p", id: "b1", children: [{ text: "fim da primeira", ...suggested }] },
      { type: "p", id: "b2", children: [{ text: "começo da segunda", ...suggested }] },
    ]);
    render(<RichTextEditor value={value} aria-label="Nota" discussions={{ currentUserId: "7", users: {}, discussions: [] }} />);
    await waitFor(() => expect(document.querySelectorAll('[data-slot="suggestion-mark"]')).toHaveLength(2));
    const buttons = document.querySelectorAll('[data-slot="block-discussion-button"]');
    expect(buttons).toHaveLength(1);
    expect(buttons[0]!.closest('[data-slot="block-discussion"]')).toHaveTextContent("fim da primeira");
  });
});
