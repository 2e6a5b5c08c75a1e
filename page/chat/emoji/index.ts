// The page's one emoji chooser and the recently used emoji it keeps.
export { EmojiPicker } from "./EmojiPicker";
export type { EmojiPickerProps } from "./EmojiPicker";
export { readRecentEmoji, rememberRecentEmoji, RECENT_EMOJI_KEY, RECENT_EMOJI_LIMIT } from "./recent-emoji";
export { REACTION_EXCLUDED_IDS } from "./emoji-catalogue";
export { ReactionBar } from "./ReactionBar";
export type { ReactionBarProps } from "./ReactionBar";
