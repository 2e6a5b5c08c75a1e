// Runs inside Chromium: a WhatsApp thread of 2,000 messages (every tenth with
// media) built from its pages as opening it does, then receipts and incoming
// messages applied to the cached pages one event at a time, as push does.
import type { InfiniteData } from "@tanstack/react-query";
import type { WpThreadPage } from "../../page/whatsapp/api/wp-records";
import { applyDeliveryState, insertThreadMessage } from "../../page/whatsapp/live/thread-cache";
import { buildThread, serverMessages } from "../../page/whatsapp/thread/thread-merge";
import { splitBold } from "../../page/whatsapp/message/bold-runs";
import { takeWpFiles } from "../../page/whatsapp/composer/wp-limits";

const TYPES = ["image", "video", "audio", "document"];

function wire(i: number) {
  const media = i % 10 === 0;
  return {
    id: `m-${i}`,
    from_me: i % 3 === 0,
    type: media ? TYPES[(i / 10) % TYPES.length] : "text",
    content: media ? "" : `Mensagem *${i}* com um link https://vorn.test/${i} e texto comum`,
    status: "delivered",
    created_at: new Date(Date.UTC(2026, 0, 1, 0, 0, i)).toISOString(),
    media_url: media ? `https://files.vorn.test/${i}.bin` : null,
    conversation_id: 1,
  };
}

function pages(count: number, perPage: number): InfiniteData<WpThreadPage> {
  const all = Array.from({ length: count }, (_, i) => wire(count - 1 - i));
  const chunks = Array.from({ length: Math.ceil(count / perPage) }, (_, p) => all.slice(p * perPage, (p + 1) * perPage));
  return {
    pageParams: chunks.map((_, p) => (p === 0 ? undefined : `m-${p}`)),
    pages: chunks.map((messages, p) => ({ data: { messages, conversations: [{ id: 1, status: "open", is_current: true, resolved_at: null }], conversation_id: 1, has_more: p < chunks.length - 1, next_cursor: null } })),
  };
}

(window as unknown as { VornBench: unknown }).VornBench = {
  /** Times of opening the thread: normalising every page and merging, fresh records each run. */
  open(count: number, repeats: number) {
    const times: number[] = [];
    let shown = 0;
    for (let r = 0; r < repeats; r++) {
      const data = pages(count, 20);
      const start = performance.now();
      shown = buildThread(serverMessages(data.pages), [], new Map()).messages.length;
      times.push(performance.now() - start);
    }
    return { times, shown };
  },
  /** Per-event times of 100 receipts and 20 incoming messages on a cached 2,000-message thread, each followed by the merge a render does. */
  events(count: number) {
    let data: InfiniteData<WpThreadPage> | undefined = pages(count, 20);
    buildThread(serverMessages(data.pages), [], new Map());
    const times: number[] = [];
    for (let e = 0; e < 120; e++) {
      const start = performance.now();
      if (e % 6 === 5) data = insertThreadMessage(data, { ...wire(count + e), from_me: false });
      else data = applyDeliveryState(data, { messageId: `m-${count - 1 - (e % 50)}`, status: e % 2 ? "read" : "delivered" });
      buildThread(serverMessages(data!.pages), [], new Map());
      times.push(performance.now() - start);
    }
    return times;
  },
  /** The pure work of a composer keystroke: the bold split of the preview and the attachment check. */
  keystroke(repeats: number) {
    const times: number[] = [];
    let text = "";
    for (let r = 0; r < repeats; r++) {
      text += r % 7 === 0 ? "*" : "a";
      const start = performance.now();
      splitBold(text);
      takeWpFiles(3, []);
      times.push(performance.now() - start);
    }
    return times;
  },
};
