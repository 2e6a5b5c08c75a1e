import { afterEach, describe, expect, it, vi } from "vitest";
import { NOTES_DEMO } from "../src/db/seed-notes.js";
import { useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
type Who = "owner" | "manager" | "member";
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });
const noteOf = async (uuid: string) => (await as("owner", "GET", `/note/${uuid}`)).body.data.note;
const doc = (text: string) => JSON.stringify([{ type: "p", children: [{ text }] }]);
/** 21 URL-safe characters, as the page makes them. */
const pageId = (tag: string) => tag.padEnd(21, "x").slice(0, 21);
const threadsOf = async (who: Who, noteId: number) => (await as(who, "GET", `/notes/${noteId}/discussions`)).body.data as any[];

afterEach(() => vi.restoreAllMocks());

describe("note discussions", () => {
  it("the demo's shared plan holds a thread with the member's reply", async () => {
    const shared = await noteOf(NOTES_DEMO.shared);
    const [thread] = await threadsOf("member", shared.id);
    expect(thread).toMatchObject({ id: NOTES_DEMO.discussion, is_resolved: false, user_id: ids.owner, document_content: "Olívia das decisões" });
    expect(thread.comments.map((c: any) => c.user_id)).toEqual([ids.owner, ids.member]);
    expect(shared.description).toContain(`"comment_${NOTES_DEMO.discussion}":true`);
  });

  it("a thread is opened, answered, edited and resolved by the people of the note, each on their own comments", async () => {
    const shared = await noteOf(NOTES_DEMO.shared);
    const opened = await as("member", "POST", `/notes/${shared.id}/discussions`, { id: pageId("threadA"), content_rich: doc("Pergunta"), document_content: "pauta" });
    expect(opened.status).toBe(200);
    const first = opened.body.data.comments[0];
    // the first comment is named by the service
    expect(first.id).toMatch(/^[A-Za-z0-9_-]{21}$/);
    expect(first.id).not.toBe(pageId("threadA"));
    expect((await as("owner", "POST", `/notes/discussions/${pageId("threadA")}/comments`, { id: pageId("replyA"), content_rich: doc("Resposta") })).status).toBe(200);
    // each edits and deletes only what they wrote; only who opened the thread resolves it
    expect((await as("owner", "PUT", `/notes/comments/${first.id}`, { content_rich: doc("x") })).status).toBe(403);
    expect((await as("owner", "DELETE", `/notes/comments/${first.id}`)).status).toBe(403);
    expect((await as("owner", "PUT", `/notes/discussions/${pageId("threadA")}/resolve`, {})).status).toBe(403);
    expect((await as("owner", "DELETE", `/notes/discussions/${pageId("threadA")}`)).status).toBe(403);
    expect((await as("member", "PUT", `/notes/comments/${first.id}`, { content_rich: doc("Pergunta melhor") })).status).toBe(200);
    expect((await as("owner", "DELETE", `/notes/comments/${pageId("replyA")}`)).status).toBe(200);
    expect((await as("member", "PUT", `/notes/discussions/${pageId("threadA")}/resolve`, {})).status).toBe(200);
    const thread = (await threadsOf("owner", shared.id)).find((d) => d.id === pageId("threadA"));
    expect(thread).toMatchObject({ is_resolved: true, comments: [{ id: first.id, is_edited: true, content_rich: doc("Pergunta melhor") }] });
    // a reused id is refused rather than taken over
    expect((await as("owner", "POST", `/notes/${shared.id}/discussions`, { id: pageId("threadA"), content_rich: doc("y") })).status).toBe(409);
  });

  it("someone without access to the note reaches none of its threads", async () => {
    const shared = await noteOf(NOTES_DEMO.shared);
    for (const [method, path, body] of [
      ["GET", `/notes/${shared.id}/discussions`, undefined],
      ["POST", `/notes/${shared.id}/discussions`, { id: pageId("threadB"), content_rich: doc("z") }],
      ["POST", `/notes/discussions/${NOTES_DEMO.discussion}/comments`, { id: pageId("replyB"), content_rich: doc("z") }],
      ["PUT", `/notes/comments/dmoCommentPlanoAcao01`, { content_rich: doc("z") }],
      ["PUT", `/notes/discussions/${NOTES_DEMO.discussion}/resolve`, {}],
      ["DELETE", `/notes/discussions/${NOTES_DEMO.discussion}`, undefined],
    ] as const) {
      expect((await as("manager", method, path, body)).status, `${method} ${path}`).toBe(404);
    }
    // ids that are not the page's form are refused before anything is looked up
    expect((await as("owner", "POST", `/notes/${shared.id}/discussions`, { id: "../1", content_rich: doc("z") })).status).toBe(422);
  });

  it("the note's viewers hear that its threads changed, with ids only", async () => {
    const shared = await noteOf(NOTES_DEMO.shared);
    const trigger = vi.spyOn(t.server.services, "trigger");
    await as("member", "POST", `/notes/discussions/${NOTES_DEMO.discussion}/comments`, { id: pageId("replyC"), content_rich: doc("Combinado") });
    const enterpriseId = t.server.services.db.prepare("SELECT enterprise_id FROM notes WHERE id = ?").pluck().get(shared.id) as number;
    const sent = trigger.mock.calls.find(([, event]) => event === "note.discussions.changed");
    expect(sent?.[0]).toMatch(new RegExp(`presence-(.+\\.)?enterprise\\.${enterpriseId}\\.note\\.${shared.id}$`));
    expect(sent?.[2]).toEqual({ note_id: shared.id, discussion_id: NOTES_DEMO.discussion });
  });

  it("a person writing too fast is told to slow down", async () => {
    const shared = await noteOf(NOTES_DEMO.shared);
    const answers: number[] = [];
    for (let i = 0; i < 31; i++) answers.push((await as("member", "POST", `/notes/discussions/${NOTES_DEMO.discussion}/comments`, { id: pageId(`fast${i}`), content_rich: doc(`${i}`) })).status);
    expect(answers.slice(0, 30).every((s) => s === 200)).toBe(true);
    const refused = await as("member", "POST", `/notes/discussions/${NOTES_DEMO.discussion}/comments`, { id: pageId("fastLast"), content_rich: doc("!") });
    expect(refused.status).toBe(429);
    expect(refused.body.message).toBe("Você está operando rápido demais, tente novamente mais tarde.");
    // the owner's pace is their own
    expect((await as("owner", "POST", `/notes/${shared.id}/discussions`, { id: pageId("ownerPace"), content_rich: doc("ok") })).status).toBe(200);
  });
});
