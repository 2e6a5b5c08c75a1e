// The composer's GIF picker and the download of the chosen GIF.
export { GifPicker } from "./GifPicker";
export type { GifPickerProps } from "./GifPicker";
export { downloadGif } from "./gif-api";
export type { GifResult } from "./gif-api";
