#include "platform/ui/DrawAheadPool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::platform {

namespace {
    class Pool {
    public:
        Pool()
        {
            // Making a thread is slow on some systems; the caller makes one, and that one the rest.
            const int wanted = std::clamp(QThread::idealThreadCount() - 1, 1, 2);
            // Held until the first thread is in the list, which that thread adds the others to.
            std::lock_guard lock(mutex_);
            threads_.reserve(std::size_t(wanted));
            threads_.emplace_back([this, wanted] {
                {
                    std::lock_guard lock(mutex_);
                    for (int more = 1; more < wanted; ++more)
                        threads_.emplace_back([this] { work(); });
                }
                work();
            });
        }

        // At exit nothing drawn ahead is wanted any more: what has not started never does.
        ~Pool()
        {
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
                tasks_.clear();
            }
            wake_.notify_all();
            std::unique_lock lock(mutex_);
            // The first thread may still be making the others.
            for (std::size_t joined = 0; joined < threads_.size(); ++joined) {
                std::thread thread = std::move(threads_[joined]);
                lock.unlock();
                thread.join();
                lock.lock();
            }
        }

        void post(std::function<void()> task)
        {
            {
                std::lock_guard lock(mutex_);
                tasks_.push_back(std::move(task));
            }
            wake_.notify_one();
        }

        void waitForDone()
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
        }

        // Drops what has not started and waits for what has: Qt's application may not be taken down
        // under a drawing.
        void drain()
        {
            {
                std::lock_guard lock(mutex_);
                tasks_.clear();
            }
            waitForDone();
        }

    private:
        void work()
        {
            std::unique_lock lock(mutex_);
            while (true) {
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (stopping_)
                    return;
                auto task = std::move(tasks_.front());
                tasks_.pop_front();
                const bool rested = Clock::now() - lastTask_ > rest;
                lastTask_ = Clock::now();
                ++running_;
                lock.unlock();
                if (rested)
                    readyRasterThreads();
                task();
                lock.lock();
                if (--running_ == 0 && tasks_.empty())
                    idle_.notify_all();
            }
        }

        // Qt's raster engine shares large fills with threads of its own, made on first use and ended after
        // a pause; making them holds up the painting thread for milliseconds on some systems. A large
        // fill here first makes them while the main thread is free.
        static void readyRasterThreads()
        {
            // Tall, so that its rows are shared among as many threads as Qt makes.
            QImage scratch(64, 2048, QImage::Format_ARGB32_Premultiplied);
            scratch.fill(Qt::transparent);
            QPainter painter(&scratch);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(scratch.rect()).adjusted(1, 1, -1, -1), 4, 4);
            painter.fillPath(shape, QColor(0, 0, 0, 32));
        }

        using Clock = std::chrono::steady_clock;
        // Shorter than the time Qt keeps an idle thread.
        static constexpr auto rest = std::chrono::seconds(20);

        std::mutex mutex_;
        std::condition_variable wake_;
        std::condition_variable idle_;
        int running_ = 0;
        std::deque<std::function<void()>> tasks_;
        std::vector<std::thread> threads_;
        bool stopping_ = false;
        Clock::time_point lastTask_ = Clock::now() - 2 * rest;
    };

    Pool& pool()
    {
        static Pool threads;
        return threads;
    }
}

void DrawAheadPool::post(std::function<void()> task)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Qt's list of routines run when its application ends is the main thread's.
    static const QCoreApplication* drainedWith = nullptr;
    if (QCoreApplication::instance() != drainedWith) {
        drainedWith = QCoreApplication::instance();
        qAddPostRoutine([] { pool().drain(); });
    }
    pool().post(std::move(task));
}

void DrawAheadPool::prepare()
{
    post([] {});
}

void DrawAheadPool::waitForDone()
{
    pool().waitForDone();
}

} // namespace tarnwick::platform
