import { motion } from "motion/react";
import type { ReactNode } from "react";
import { cn, Empty } from "../ui";

export interface AnimatedEmptyProps {
  icon: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  className?: string;
}

/** An empty state whose icon springs in, floats and pulses. */
export function AnimatedEmpty({ icon, title, description, children, className }: AnimatedEmptyProps) {
  return (
    <Empty data-slot="animated-empty" className={cn("h-full border-0", className)}>
      <motion.div
        className="relative flex size-16 items-center justify-center"
        initial={{ scale: 0, opacity: 0 }}
        animate={{ scale: 1, opacity: 1 }}
        transition={{ type: "spring", stiffness: 260, damping: 20 }}
      >
        <motion.span
          aria-hidden="true"
          className="absolute inset-0 rounded-2xl bg-vorn/10"
          animate={{ scale: [1, 1.18, 1], opacity: [0.6, 0.2, 0.6] }}
          transition={{ duration: 2.4, repeat: Infinity, ease: "easeInOut" }}
        />
        <motion.span
          className="relative flex size-16 items-center justify-center rounded-2xl bg-vorn/10 text-vorn [&_svg]:size-7"
          animate={{ y: [0, -5, 0], rotate: [0, -6, 0] }}
          transition={{ duration: 2.8, repeat: Infinity, ease: "easeInOut" }}
        >
          {icon}
        </motion.span>
      </motion.div>
      <motion.div
        className="flex max-w-sm flex-col items-center gap-2"
        initial={{ opacity: 0, y: 8 }}
        animate={{ opacity: 1, y: 0 }}
        transition={{ delay: 0.12, duration: 0.3 }}
      >
        <div className="text-lg font-medium tracking-tight">{title}</div>
        {description && <p className="text-sm/relaxed text-muted-foreground">{description}</p>}
      </motion.div>
      {children && (
        <motion.div initial={{ opacity: 0, y: 8 }} animate={{ opacity: 1, y: 0 }} transition={{ delay: 0.2, duration: 0.3 }}>
          {children}
        </motion.div>
      )}
    </Empty>
  );
}
