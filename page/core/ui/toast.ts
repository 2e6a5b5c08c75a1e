// The page raises every toast through the toast package's call surface.
export { toast } from "sonner";
