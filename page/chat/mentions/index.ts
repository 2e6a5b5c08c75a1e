// The mention text field and the chat's rules for who may be mentioned.
export { MentionTextarea, mentionEntries } from "./MentionTextarea";
export type { MentionTextareaHandle, MentionTextareaProps } from "./MentionTextarea";
export { useMentionCandidates } from "./use-mention-candidates";
export { BROADCAST_CANDIDATE, BROADCAST_ID, chatCandidates, fieldCandidates, suggestMentions } from "./candidates";
export type { MentionCandidate, MentionEntry, Suggestion } from "./candidates";
