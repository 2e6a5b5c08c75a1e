export { EmojiPicker } from "./EmojiPicker";
export type { EmojiPickerProps } from "./EmojiPicker";
export { readRecentEmoji, rememberRecentEmoji, RECENT_EMOJI_KEY, RECENT_EMOJI_LIMIT } from "./recent-emoji";
export { REACTION_EXCLUDED_IDS, loadEmojiCatalogue } from "./emoji-catalogue";
export { ReactionBar } from "./ReactionBar";
export type { ReactionBarProps } from "./ReactionBar";
export { ReactionChips } from "./ReactionChips";
export { toggleReaction, withOwnReaction, reactorsLabel, QUICK_REACTIONS } from "./reactions";
