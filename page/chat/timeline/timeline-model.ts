import type { ChatMessage } from "../api/chat-records";
import { regroup, type Grouping, type MessageGroup } from "../messages/grouping";
import { nextTimelineSequence, type MessageList, type TimelineSequence } from "../messages/message-cache";

export interface TimelineView {
  /** The fetched messages, oldest first. */
  fetched: readonly ChatMessage[];
  /** The fetched messages followed by those being sent. */
  sequence: readonly ChatMessage[];
  groups: readonly MessageGroup[];
}

/**
 * The timeline of one open chat, rebuilt from its previous state on every
 * change: a pushed message costs the work of that message and its group, not
 * a walk of the whole history. Asked twice with the same inputs it answers the
 * same object.
 */
export class TimelineModel {
  private fetched: TimelineSequence | null = null;
  private outgoing: readonly ChatMessage[] = [];
  private sequence: readonly ChatMessage[] = [];
  private grouping: Grouping | null = null;
  private view: TimelineView | null = null;

  build(list: MessageList | undefined, now: number, outgoing: readonly ChatMessage[], unreadAnchor: string | null): TimelineView {
    const fetched = nextTimelineSequence(this.fetched, list, now);
    const sameOutgoing = outgoing === this.outgoing || (outgoing.length === 0 && this.outgoing.length === 0);
    if (this.view && fetched === this.fetched && sameOutgoing && unreadAnchor === this.grouping?.unreadAnchor) return this.view;
    if (!this.view || fetched !== this.fetched || !sameOutgoing) {
      this.sequence = outgoing.length === 0 ? fetched.sequence : fetched.sequence.concat(outgoing);
    }
    this.fetched = fetched;
    this.outgoing = outgoing;
    this.grouping = regroup(this.grouping, this.sequence, unreadAnchor);
    this.view = { fetched: fetched.sequence, sequence: this.sequence, groups: this.grouping.groups };
    return this.view;
  }
}
